#include "DictionaryLookup.h"

#include "DictionaryDatabase.h"
#include "DictionaryQueries.h"
#include "DictionaryWindow.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Logging.h"
#include "app/Modules.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>

namespace DictionaryLookup {

namespace {

// Restores the normal cursor however the look-up ends.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

void restore(DictionaryWindow *window) {
    if (window->isMinimized())
        window->showNormal();
}

DictionaryWindow *createWindow(QWidget *owner) {
    auto *window = new DictionaryWindow(owner);
    window->setObjectName(DictionaryWindow::componentName());
    window->show();
    return window;
}

} // namespace

bool dictionaryReady() {
    const DictionaryDatabase *dictionary = Modules::dictionaryDatabase();
    return dictionary && dictionary->vIsOKDictionary;
}

int pairForContentLanguage(int contentLanguage) {
    switch (contentLanguage) {
    case 0:
    case 3: // the Pali beside its translation: a look-up is most often of a Pali word
        return Dictionary::PaliVietnamese;
    case 1:
        return Dictionary::VietnamesePali;
    default:
        return Dictionary::EnglishVietnamese;
    }
}

DictionaryWindow *findDictionaryWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == DictionaryWindow::componentName())
            if (auto *d = qobject_cast<DictionaryWindow *>(w))
                return d;
    return nullptr;
}

void acDictionaryExecute(QWidget *owner) {
    if (DictionaryWindow *open = findDictionaryWindow()) {
        restore(open);
        return;
    }
    try {
        createWindow(owner);
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "The dictionary window could not be opened:" << e.what();
    }
}

void lookUpWord(QWidget *owner, int contentLanguage, const QString &word) {
    const WaitCursor wait;
    GlobalDictType = pairForContentLanguage(contentLanguage);
    if (DictionaryWindow *open = findDictionaryWindow()) {
        restore(open);
        open->vTypeDict = GlobalDictType;
        open->edSearchWord->setText(word);
        try {
            open->SearchingText(word);
        } catch (const Fb::Error &e) {
            Dialogs::plainMessage(e.message());
        }
        return;
    }
    try {
        createWindow(owner)->SearchingText(word);
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "The dictionary look-up could not run:" << e.what();
    }
}

QString wordFromView(const QString &word) {
    return Dictionary::lowerAsciiLetters(word.trimmed());
}

} // namespace DictionaryLookup
