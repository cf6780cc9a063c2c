// The system layer on Linux: a helper thread of the start kept off the caller's processor, and
// let back onto every processor.

#include "sistem/sistem.h"

#include <QTest>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>

namespace {

cpu_set_t maskUtas(pthread_t utas) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (pthread_getaffinity_np(utas, sizeof mask, &mask) != 0)
        qFatal("pthread_getaffinity_np gagal");
    return mask;
}

} // namespace

class UjiSistem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pembantuDiluarProsesorPemanggil() {
        const cpu_set_t milikProses = maskUtas(pthread_self());
        if (CPU_COUNT(&milikProses) < 2)
            QSKIP("proses ini hanya boleh memakai satu prosesor");
        // Waits until it is asked to stop, which its destructor does.
        std::jthread pembantu([](const std::stop_token &berhenti) {
            std::mutex m;
            std::condition_variable_any cv;
            std::unique_lock kunci(m);
            cv.wait(kunci, berhenti, [] { return false; });
        });
        const int sebelum = sched_getcpu();
        sistem::jauhkanDariProsesorIni(pembantu);
        const int sesudah = sched_getcpu();

        cpu_set_t jauh = maskUtas(pembantu.native_handle());
        QCOMPARE(CPU_COUNT(&jauh), CPU_COUNT(&milikProses) - 1);
        // The one processor left out is the caller's (read just before and just after: the
        // scheduler may move the caller in between).
        QVERIFY(!CPU_ISSET(sebelum, &jauh) || !CPU_ISSET(sesudah, &jauh));
        CPU_SET(CPU_ISSET(sebelum, &jauh) ? sesudah : sebelum, &jauh);
        QVERIFY(CPU_EQUAL(&jauh, &milikProses));

        sistem::tanpaBatas(pembantu);
        const cpu_set_t bebas = maskUtas(pembantu.native_handle());
        QVERIFY(CPU_EQUAL(&bebas, &milikProses));
    }
};

QTEST_GUILESS_MAIN(UjiSistem)
#include "sistem_test.moc"
