#pragma once

// Interface language: language files, the list of languages and one controller per window.
//
// Language file (*.lng), plain text, UTF-8 (a UTF-8 byte order mark is skipped; UTF-16LE with a
// byte order mark is read too):
//
//   ; a comment line starts with ';' (after optional blanks)
//   LANGID=1033                 header: decimal, or hexadecimal with 0x (0x0409)
//   LANGNAME=English            header, optional
//
//   [frmMain]                   one section per window, named by the window's objectName()
//   00000001=Open the &book     eight-digit property number '=' text
//   00000002=First line\nSecond line
//
//   [$CONSTANTS]                ignored
//
// - Header lines are the key=value lines before the first section, or inside a section named
//   [$LANGUAGE]. Header keys are case-insensitive.
// - Section names are compared case-insensitively. A section that appears twice is merged; for a
//   number given twice, the later line wins.
// - The text is everything after the first '=', kept as it stands (blanks included) except for the
//   escapes \n (line break), \t (tab) and \\ (backslash); any other backslash is kept literally.
// - Lines that are neither a comment, a header, a section nor an eight-digit number are ignored.
// - A file whose LANGID is missing, not a number, 0, or the default language's identifier is not a
//   language file: the scan skips it.
//
// A window owns a LanguageController (parented to the window) and registers each designed text
// with its property number. The controller remembers the designed (Vietnamese) text, so entry 0
// of the language list restores it. Changing the current language retranslates every live
// controller at once; a controller created later is translated as its properties are registered.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class LanguageFile {
public:
    // Parses bytes of a language file. Never fails: unusable content gives a file with
    // languageId() 0 and no texts.
    static LanguageFile parse(const QByteArray &bytes);
    // Reads and parses a file; std::nullopt when it cannot be read or is too large to be one.
    static std::optional<LanguageFile> read(const QString &path);

    // 0 when missing, not a number or out of range.
    quint32 languageId() const { return m_languageId; }
    QString languageName() const { return m_languageName; }
    QString path() const { return m_path; }

    bool hasText(const QString &section, quint32 number) const;
    // The translated text, or std::nullopt when the file has none for that section and number.
    std::optional<QString> text(const QString &section, quint32 number) const;
    QStringList sections() const;
    int textCount(const QString &section) const;

    // Escapes a text for writing into a language file (inverse of the reader's unescaping).
    static QString escape(const QString &text);
    static QString unescape(const QString &text);
    // Formats a property number as written in the files: eight digits.
    static QString numberKey(quint32 number);

private:
    quint32 m_languageId = 0;
    QString m_languageName;
    QString m_path;
    // Keyed by the lower-cased section name.
    QHash<QString, QHash<quint32, QString>> m_sections;
    QHash<QString, QString> m_sectionNames; // lower-cased -> first spelling seen
};

class LanguageController;

// One per application (instance()); tests may make their own and hand them to controllers.
class LanguageManager : public QObject {
    Q_OBJECT
public:
    explicit LanguageManager(QObject *parent = nullptr);
    ~LanguageManager() override;

    static LanguageManager *instance();

    // Identifier of entry 0, the language the windows are designed in. 1066 unless set.
    void setDefaultLanguage(quint32 languageId);
    quint32 defaultLanguage() const { return m_defaultLanguageId; }

    // Registers every file of the folder matching the mask (no sub-folders; the mask ignores case),
    // sorted by file name.
    // Replaces the files of an earlier scan and makes entry 0 current again. Returns the number of
    // files registered.
    int scan(const QString &folder, const QString &mask = QStringLiteral("*.lng"));

    // Entry 0 is the default language; entries 1.. are the scanned files.
    int count() const { return int(m_files.size()) + 1; }
    quint32 languageId(int index) const;   // 0 for an index outside the list
    QString languageName(int index) const; // empty for an index outside the list
    QString filePath(int index) const;     // empty for entry 0 and outside the list

    int currentIndex() const { return m_currentIndex; }
    quint32 currentLanguageId() const { return languageId(m_currentIndex); }
    // Makes an entry current and retranslates every live controller. An index outside the list
    // changes nothing and returns false.
    bool setCurrentLanguage(int index);
    // The entry with that identifier (the first one when several files share it); false if none.
    bool setCurrentLanguageId(quint32 languageId);

    // The text for a property in the current language, or std::nullopt when the current entry is
    // the default language or its file has no such text.
    std::optional<QString> translation(const QString &section, quint32 number) const;

    // Name of a Windows language identifier from a table of common languages;
    // "Language <id>" for one the table lacks.
    static QString nameOfLanguageId(quint32 languageId);

signals:
    void languageChanged(int index);

private:
    friend class LanguageController;
    void attach(LanguageController *controller);
    void detach(LanguageController *controller);

    quint32 m_defaultLanguageId = 1066;
    std::vector<LanguageFile> m_files;
    int m_currentIndex = 0;
    QList<QPointer<LanguageController>> m_controllers;
};

class LanguageController : public QObject {
    Q_OBJECT
public:
    struct Property {
        quint32 number;
        QString description;
    };

    // Parented to the window; its section in the language files is the window's objectName().
    // A null manager means LanguageManager::instance().
    explicit LanguageController(QObject *window, LanguageManager *manager = nullptr);
    ~LanguageController() override;

    // Section name: the window's objectName() unless set here.
    QString sectionName() const;
    void setSectionName(const QString &name);

    // Registers a Qt property (QAction "text", "toolTip", "statusTip"; QWidget "windowTitle",
    // "toolTip", "placeholderText"; QAbstractButton and QLabel "text"; QGroupBox "title" ...). Its
    // present value is the designed text; it is translated at once to the current language.
    // Returns false (and registers nothing) for a null target, an unknown property or a number
    // already registered in this controller.
    bool add(quint32 number, QObject *target, const char *qtProperty, const QString &description = {});
    // Registers a text reached only through a setter: column captions, combo items, grid empty
    // texts. designedText is what entry 0 restores.
    bool add(quint32 number, std::function<void(const QString &)> setter, const QString &designedText,
             const QString &description = {});

    // Re-applies the current language to every registered property.
    void apply();

    // Every registered number in registration order, with "object.property" or the given
    // description.
    QList<Property> properties() const;
    bool contains(quint32 number) const;
    // std::nullopt for a number that is not registered.
    std::optional<QString> designedText(quint32 number) const;

    // The controller's section as a language file would hold it, with the designed texts: the
    // starting point of a translation.
    QString sectionText() const;

private:
    struct Binding {
        quint32 number;
        QString description;
        QString designed;
        QPointer<QObject> target; // set for Qt properties
        QByteArray property;
        std::function<void(const QString &)> setter; // set for setter registrations
    };
    void applyOne(const Binding &binding) const;
    int indexOf(quint32 number) const;

    QPointer<LanguageManager> m_manager;
    QString m_sectionName;
    std::vector<Binding> m_bindings;
};
