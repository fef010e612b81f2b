/*
 * Builds the second-translation window's name, caption and page, where the page is the stored text
 * with the reader's font swapped in, its size raised and a margin wrapped around it when one is
 * set.
 */
#include "OtherTranslationPage.h"

#include "scripture/PageValues.h"

namespace Reader {

QString otherTranslationWindowName(int idNic) {
    return QStringLiteral("frmOtherTranslation") + QString::number(idNic);
}

QString otherTranslationCaption(const QString &nameVie) {
    return nameVie.trimmed() + QStringLiteral(" - Bản dịch khác...");
}

std::optional<QByteArray> otherTranslationPage(const QByteArray &stored, const Scripture::PageSettings &settings) {
    // Whitespace-only text counts as blank.
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    QByteArray page =
        Scripture::replaceIgnoringCase(stored, "Segoe UI", Scripture::cssFontFamily(settings.fontName).toUtf8());
    page = Scripture::replaceIgnoringCase(page, "150%", "200%");
    const Scripture::MarginWrapper wrapper = Scripture::marginWrapper(settings.marginWidth);
    // An empty opening means no margin, so the page is returned unwrapped.
    if (wrapper.opening.isEmpty())
        return page;
    return wrapper.opening + '\r' + page + '\r' + wrapper.closing;
}

} // namespace Reader
