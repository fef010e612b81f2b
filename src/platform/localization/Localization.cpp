#include "Localization.h"

#include "fileio/BoundedRead.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Language files are a few hundred kilobytes at most; anything far larger is not one.
constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

QString decode(const QByteArray &bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    return QString::fromUtf8(bytes);
}

std::optional<quint32> parseLanguageId(const QString &value) {
    const QString v = value.trimmed();
    bool ok = false;
    quint32 id = 0;
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        id = v.mid(2).toUInt(&ok, 16);
    else
        id = v.toUInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return id;
}

bool isNumberKey(const QString &key) {
    if (key.size() != 8)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct LanguageName {
    quint32 id;
    const char *name;
};

// Windows language identifiers of the languages a translation is likely to be made in.
constexpr LanguageName kLanguageNames[] = {
    {1025, "Arabic"},
    {1026, "Bulgarian"},
    {1027, "Catalan"},
    {1028, "Chinese (Traditional)"},
    {1029, "Czech"},
    {1030, "Danish"},
    {1031, "German"},
    {1032, "Greek"},
    {1033, "English"},
    {1034, "Spanish"},
    {1035, "Finnish"},
    {1036, "French"},
    {1037, "Hebrew"},
    {1038, "Hungarian"},
    {1039, "Icelandic"},
    {1040, "Italian"},
    {1041, "Japanese"},
    {1042, "Korean"},
    {1043, "Dutch"},
    {1044, "Norwegian (Bokmål)"},
    {1045, "Polish"},
    {1046, "Portuguese (Brazil)"},
    {1048, "Romanian"},
    {1049, "Russian"},
    {1050, "Croatian"},
    {1051, "Slovak"},
    {1052, "Albanian"},
    {1053, "Swedish"},
    {1054, "Thai"},
    {1055, "Turkish"},
    {1057, "Indonesian"},
    {1058, "Ukrainian"},
    {1060, "Slovenian"},
    {1061, "Estonian"},
    {1062, "Latvian"},
    {1063, "Lithuanian"},
    {1066, "Vietnamese"},
    {1081, "Hindi"},
    {1086, "Malay"},
    {1093, "Bengali"},
    {1097, "Tamil"},
    {1098, "Telugu"},
    {1099, "Kannada"},
    {1100, "Malayalam"},
    {1102, "Marathi"},
    {1103, "Sanskrit"},
    {1107, "Khmer"},
    {1108, "Lao"},
    {1109, "Burmese"},
    {1115, "Sinhala"},
    {1121, "Nepali"},
    {1124, "Filipino"},
    {2052, "Chinese (Simplified)"},
    {2055, "German (Switzerland)"},
    {2057, "English (United Kingdom)"},
    {2058, "Spanish (Mexico)"},
    {2060, "French (Belgium)"},
    {2070, "Portuguese (Portugal)"},
    {3079, "German (Austria)"},
    {3081, "English (Australia)"},
    {3082, "Spanish (Spain)"},
    {3084, "French (Canada)"},
    {4105, "English (Canada)"},
    {4108, "French (Switzerland)"},
    {5129, "English (New Zealand)"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// LanguageFile

LanguageFile LanguageFile::parse(const QByteArray &bytes) {
    enum class Part { Header, Language, Ignored, Window };

    LanguageFile file;
    const QString text = decode(bytes);
    Part part = Part::Header;
    QString section;

    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.sliced(1, trimmed.size() - 2).trimmed().toString();
            if (name.compare(QLatin1String("$LANGUAGE"), Qt::CaseInsensitive) == 0) {
                part = Part::Language;
            } else if (name.isEmpty() || name.startsWith(u'$')) {
                part = Part::Ignored;
            } else {
                part = Part::Window;
                section = name.toLower();
                if (!file.m_sectionNames.contains(section))
                    file.m_sectionNames.insert(section, name);
                file.m_sections[section]; // an empty section still counts as present
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        const QStringView value = line.sliced(eq + 1);

        switch (part) {
        case Part::Header:
        case Part::Language:
            if (key.compare(QLatin1String("LANGID"), Qt::CaseInsensitive) == 0)
                file.m_languageId = parseLanguageId(value.toString()).value_or(0);
            else if (key.compare(QLatin1String("LANGNAME"), Qt::CaseInsensitive) == 0)
                file.m_languageName = value.trimmed().toString();
            break;
        case Part::Window:
            if (isNumberKey(key))
                file.m_sections[section].insert(key.toUInt(), unescape(value.toString()));
            break;
        case Part::Ignored:
            break;
        }
    }
    return file;
}

std::optional<LanguageFile> LanguageFile::read(const QString &path) {
    // Devices, FIFOs and oversized files are skipped like broken ones.
    const FileIo::ReadResult read = FileIo::readRegularFile(path, kMaxLanguageFileSize);
    if (!read.ok())
        return std::nullopt;
    LanguageFile file = parse(read.data);
    file.m_path = path;
    return file;
}

bool LanguageFile::hasText(const QString &section, quint32 number) const {
    return text(section, number).has_value();
}

std::optional<QString> LanguageFile::text(const QString &section, quint32 number) const {
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.cend())
        return std::nullopt;
    const auto t = s->constFind(number);
    if (t == s->cend())
        return std::nullopt;
    return *t;
}

QStringList LanguageFile::sections() const {
    QStringList names = m_sectionNames.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

int LanguageFile::textCount(const QString &section) const {
    const auto s = m_sections.constFind(section.toLower());
    return s == m_sections.cend() ? 0 : int(s->size());
}

QString LanguageFile::escape(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == u'\r')
            continue; // line breaks are written as \n alone
        else
            out += c;
    }
    return out;
}

QString LanguageFile::unescape(const QString &text) {
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == u'n') {
            out += u'\n';
            ++i;
        } else if (next == u't') {
            out += u'\t';
            ++i;
        } else if (next == u'\\') {
            out += u'\\';
            ++i;
        } else {
            out += c; // unknown escape: kept as written
        }
    }
    return out;
}

QString LanguageFile::numberKey(quint32 number) {
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// LanguageManager

LanguageManager::LanguageManager(QObject *parent) : QObject(parent) {}

// Controllers hold the manager through a QPointer, so they outlive it safely.
LanguageManager::~LanguageManager() = default;

LanguageManager *LanguageManager::instance() {
    static LanguageManager manager;
    return &manager;
}

void LanguageManager::setDefaultLanguage(quint32 languageId) {
    m_defaultLanguageId = languageId;
}

int LanguageManager::scan(const QString &folder, const QString &mask) {
    std::vector<LanguageFile> files;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({mask}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        std::optional<LanguageFile> file = LanguageFile::read(info.absoluteFilePath());
        if (!file || file->languageId() == 0 || file->languageId() == m_defaultLanguageId)
            continue;
        files.push_back(std::move(*file));
    }
    m_files = std::move(files);
    const bool wasTranslated = m_currentIndex != 0;
    m_currentIndex = 0;
    if (wasTranslated) {
        for (const auto &c : std::as_const(m_controllers))
            if (c)
                c->apply();
        emit languageChanged(0);
    }
    return int(m_files.size());
}

quint32 LanguageManager::languageId(int index) const {
    if (index == 0)
        return m_defaultLanguageId;
    if (index < 0 || index >= count())
        return 0;
    return m_files[size_t(index - 1)].languageId();
}

QString LanguageManager::languageName(int index) const {
    if (index < 0 || index >= count())
        return {};
    const quint32 id = languageId(index);
    QString name = nameOfLanguageId(id);
    // A file naming a language our table lacks is shown by its own name.
    if (index > 0 && name.startsWith(QLatin1String("Language ")) &&
        !m_files[size_t(index - 1)].languageName().isEmpty())
        name = m_files[size_t(index - 1)].languageName();
    return name;
}

QString LanguageManager::filePath(int index) const {
    if (index <= 0 || index >= count())
        return {};
    return m_files[size_t(index - 1)].path();
}

bool LanguageManager::setCurrentLanguage(int index) {
    if (index < 0 || index >= count())
        return false;
    const bool changed = index != m_currentIndex;
    m_currentIndex = index;
    for (const auto &c : std::as_const(m_controllers))
        if (c)
            c->apply();
    if (changed)
        emit languageChanged(index);
    return true;
}

bool LanguageManager::setCurrentLanguageId(quint32 languageId) {
    for (int i = 0; i < count(); ++i)
        if (this->languageId(i) == languageId)
            return setCurrentLanguage(i);
    return false;
}

std::optional<QString> LanguageManager::translation(const QString &section, quint32 number) const {
    if (m_currentIndex <= 0 || m_currentIndex >= count())
        return std::nullopt;
    return m_files[size_t(m_currentIndex - 1)].text(section, number);
}

QString LanguageManager::nameOfLanguageId(quint32 languageId) {
    for (const LanguageName &n : kLanguageNames)
        if (n.id == languageId)
            return QString::fromUtf8(n.name);
    return QStringLiteral("Language %1").arg(languageId);
}

void LanguageManager::attach(LanguageController *controller) {
    m_controllers.append(controller);
}

void LanguageManager::detach(LanguageController *controller) {
    m_controllers.removeIf([controller](const QPointer<LanguageController> &c) { return !c || c == controller; });
}

// ---------------------------------------------------------------------------------------------
// LanguageController

LanguageController::LanguageController(QObject *window, LanguageManager *manager)
    : QObject(window), m_manager(manager ? manager : LanguageManager::instance()) {
    m_manager->attach(this);
}

LanguageController::~LanguageController() {
    if (m_manager)
        m_manager->detach(this);
}

QString LanguageController::sectionName() const {
    if (!m_sectionName.isEmpty())
        return m_sectionName;
    return parent() ? parent()->objectName() : QString();
}

void LanguageController::setSectionName(const QString &name) {
    m_sectionName = name;
    apply();
}

bool LanguageController::add(quint32 number, QObject *target, const char *qtProperty, const QString &description) {
    if (!target || !qtProperty || contains(number))
        return false;
    const int index = target->metaObject()->indexOfProperty(qtProperty);
    if (index < 0)
        return false;
    const QMetaProperty property = target->metaObject()->property(index);
    if (!property.isReadable() || !property.isWritable())
        return false;

    Binding b;
    b.number = number;
    b.target = target;
    b.property = qtProperty;
    b.designed = target->property(qtProperty).toString();
    if (!description.isEmpty()) {
        b.description = description;
    } else {
        const QString owner = target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                                             : target->objectName();
        b.description = owner + u'.' + QString::fromLatin1(qtProperty);
    }
    m_bindings.push_back(std::move(b));
    applyOne(m_bindings.back());
    return true;
}

bool LanguageController::add(quint32 number, std::function<void(const QString &)> setter, const QString &designedText,
                             const QString &description) {
    if (!setter || contains(number))
        return false;
    Binding b;
    b.number = number;
    b.setter = std::move(setter);
    b.designed = designedText;
    b.description = description;
    m_bindings.push_back(std::move(b));
    applyOne(m_bindings.back());
    return true;
}

void LanguageController::apply() {
    for (const Binding &b : m_bindings)
        applyOne(b);
}

void LanguageController::applyOne(const Binding &b) const {
    QString text = b.designed;
    if (m_manager) {
        if (std::optional<QString> t = m_manager->translation(sectionName(), b.number))
            text = *t;
    }
    if (b.setter) {
        b.setter(text);
    } else if (b.target) {
        if (b.target->property(b.property.constData()).toString() != text)
            b.target->setProperty(b.property.constData(), text);
    }
}

QList<LanguageController::Property> LanguageController::properties() const {
    QList<Property> list;
    list.reserve(qsizetype(m_bindings.size()));
    for (const Binding &b : m_bindings)
        list.append({b.number, b.description});
    return list;
}

int LanguageController::indexOf(quint32 number) const {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].number == number)
            return int(i);
    return -1;
}

bool LanguageController::contains(quint32 number) const {
    return indexOf(number) >= 0;
}

std::optional<QString> LanguageController::designedText(quint32 number) const {
    const int i = indexOf(number);
    if (i < 0)
        return std::nullopt;
    return m_bindings[size_t(i)].designed;
}

QString LanguageController::sectionText() const {
    QString out = u'[' + sectionName() + QLatin1String("]\n");
    for (const Binding &b : m_bindings) {
        if (!b.description.isEmpty())
            out += QLatin1String("; ") + LanguageFile::escape(b.description) + u'\n';
        out += LanguageFile::numberKey(b.number) + u'=' + LanguageFile::escape(b.designed) + u'\n';
    }
    return out;
}
