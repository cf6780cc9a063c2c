#pragma once
// The files the program keeps in the user's data folder (the journal, its locks, the token
// stamps) are the user's alone: the folder 0700, each file 0600, whatever the umask. What the
// owner may do is left as it is (a folder the user made read-only stays read-only).

#include <QString>

namespace berkas_pribadi {

// Makes `folder` (and what leads to it) and takes every right on it from all but its owner;
// false when it cannot be made or its rights cannot be set.
bool siapkanFolder(const QString &folder);
// Takes every right on the existing file `berkas` from all but its owner.
bool jadikanPribadi(const QString &berkas);

} // namespace berkas_pribadi
