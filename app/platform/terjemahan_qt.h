#pragma once
// Qt's own texts in Indonesian. Qt 6.4 ships no Indonesian translation, yet the system print
// dialog (with its properties and page set-up), the file dialog of the purchase photo and the
// edit menu of every text field are Qt's. The translation of the texts those show
// (app/terjemahan/qt_id.ts) is built into the library.

namespace terjemahan_qt {

// Installs the translation for the application, once: later calls do nothing. Installed before
// the first window content is built, so that no widget has to be told of a change of language.
// False when it could not be loaded (the texts then stay in English).
bool pasang();

} // namespace terjemahan_qt
