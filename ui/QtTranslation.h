#pragma once

class QCoreApplication;

// Loads Qt's own Russian translation (qtbase_ru from Qt's translations
// folder) into the application, so the standard buttons and dialogs speak
// the program's language: "Да", "Нет", "Отмена". False when it is not
// installed; Qt's texts then stay English.
bool InstallQtRussianTranslation(QCoreApplication& application);
