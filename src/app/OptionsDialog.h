#pragma once
// The options dialog: reading format (font, page colour, search-mark colour) and system behaviour (what opens
// at start, the verse popup and its interval, starting with the system). It reads the stored options when
// made, writes them on OK and then updates the program's own copies; the owner re-renders its page.
#include "SettingsStore.h"

#include <QDialog>
#include <QPalette>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class LanguageController;
class ScriptureDatabase;

// A colour list: swatches of the named colours ordered by hue, with a button for any other colour. Its value
// is a colour number as the settings store it (red in the low byte; a high byte 0xFF names a system colour,
// which is kept as it is and drawn in the colour it stands for).
class ColorComboBox : public QWidget {
    Q_OBJECT
public:
    // resolve: the colour a number stands for, for the swatches.
    explicit ColorComboBox(std::function<QColor(quint32)> resolve, QWidget *parent = nullptr);

    quint32 colour() const;
    // Selects the number, adding a swatch for it when the list has none.
    void setColour(quint32 colour);
    // Opens the colour chooser; the colour chosen there becomes the value.
    void chooseColour();
    // Texts of the chooser button and dialog, by interface language.
    void setTexts(const QString &buttonHint, const QString &dialogTitle);

    QComboBox *list() const { return m_list; }
    QToolButton *moreButton() const { return m_more; }

    static quint32 colourNumber(const QColor &c);

signals:
    void colourChanged(quint32 colour);

private:
    int addSwatch(quint32 number, const QString &name);
    std::function<QColor(quint32)> m_resolve;
    QComboBox *m_list = nullptr;
    QToolButton *m_more = nullptr;
    QString m_dialogTitle;
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // dm: the options in memory, updated on OK; also where the start-with-the-system state was read.
    explicit OptionsDialog(ScriptureDatabase &dm, QWidget *parent = nullptr);

    QAction *acDefault = nullptr;
    QAction *acOK = nullptr;

    QTabWidget *pcOptions = nullptr;
    QWidget *tsFormat = nullptr;
    QWidget *tsSystem = nullptr;
    QLabel *lcFormatItemFontName = nullptr;
    QLabel *lcFormatItemBgColor = nullptr;
    QLabel *lcFormatItemHighlightColor = nullptr;
    QLabel *lcSystemItemOpenAppWith = nullptr;
    QLabel *lcSystemItemDhammapadaPopup = nullptr;
    QLabel *lcSystemItemSecondPerNo = nullptr;
    QLabel *lcSystemItemStartWithWindows = nullptr;
    QFontComboBox *cbFontName = nullptr;
    ColorComboBox *ccbBgColor = nullptr;
    ColorComboBox *ccbSeachHighlightColor = nullptr;
    QComboBox *cbOpenSutta = nullptr;
    QCheckBox *cbPopupActive = nullptr;
    QSpinBox *sePopupTime = nullptr;
    QCheckBox *cbStartWin = nullptr;
    QPushButton *btnDefault = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    LanguageController *languageTexts = nullptr;

    // The executable the start-with-the-system entry starts; this program by default.
    QString executablePath;

    // The controls' values as the store takes them, and back.
    SettingsStore::DialogOptions controlValues() const;
    void setControlValues(const SettingsStore::DialogOptions &values, int count = 6);

    void ReadOptions();
    // Throws Reg::Error when a value cannot be written (those before it stay written).
    void WriteOptions();
    void acDefaultExecute();
    void acOKExecute();
    // The user ticked or cleared the start-with-the-system box.
    void cbStartWinClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void createLanguageController();
    void showError(const QString &text);

    ScriptureDatabase &m_dm;
    bool m_shown = false;
};
