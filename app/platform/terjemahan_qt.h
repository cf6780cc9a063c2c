#pragma once
// Qt's own texts in Indonesian. Qt 6.4 ships no Indonesian translation, yet the system print
// dialog (with its properties and page set-up), the file dialog of the purchase photo and the
// edit menu of every text field are Qt's. The translation of the texts those show
// (app/terjemahan/qt_id.ts) is built into the library.

namespace terjemahan_qt {

// Installs the translation for the application, once: later calls do nothing. Installing it
// tells every widget there is of the change of language, so the application does it before it
// builds its root view. False when it could not be loaded (the texts then stay in English).
bool pasang();

} // namespace terjemahan_qt
