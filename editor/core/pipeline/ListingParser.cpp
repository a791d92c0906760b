#include "core/pipeline/ListingParser.h"

#include "bmconv/codec/ListingTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace pixmora {

namespace {

namespace texts = bmconv::listing;

// The constants are plain text, so characters with a meaning in a regular expression must be
// escaped before they go into a pattern.
QString escaped(const char *text)
{
    return QRegularExpression::escape(QString::fromLatin1(text));
}

// The lines of the listing this reader understands, built from the texts bmconv writes them with.
struct ListingPatterns
{
    QRegularExpression heading;       // "<file> is a File store containing <count> bitmaps", or a ROM image
    QRegularExpression bitmapHeading; // "Bitmap <number> information:"
    QRegularExpression pixelSize;     // "Pixel size <width> x <height>"
    QRegularExpression twipsSize;     // "Twips size <width> x <height>"
    QRegularExpression depth;         // "<bits> Bpp <colour kind>"

    static const ListingPatterns &get()
    {
        static const ListingPatterns patterns{
            QRegularExpression(QStringLiteral("^.*?(?:%1|%2)(?<count>[0-9]+)%3s?$")
                                   .arg(escaped(texts::FileStoreHeading), escaped(texts::RomImageHeading),
                                        escaped(texts::BitmapWord))),
            QRegularExpression(QStringLiteral("^%1(?<number>[0-9]+)%2$")
                                   .arg(escaped(texts::BitmapHeading), escaped(texts::InformationWord))),
            QRegularExpression(QStringLiteral("^%1(?<width>[0-9]+)%2(?<height>[0-9]+)$")
                                   .arg(escaped(texts::PixelSize), escaped(texts::SizeSeparator))),
            QRegularExpression(QStringLiteral("^%1(?<width>-?[0-9]+)%2(?<height>-?[0-9]+)$")
                                   .arg(escaped(texts::TwipsSize), escaped(texts::SizeSeparator))),
            QRegularExpression(QStringLiteral("^(?<bits>[0-9]+)%1(?<kind>.*)$").arg(escaped(texts::BppWord))),
        };
        return patterns;
    }
};

// Gives no value for a missing group and for digits that do not fit an int, so callers treat both
// like a missing number.
std::optional<int> number(const QRegularExpressionMatch &match, const QString &name)
{
    bool ok = false;
    const int value = match.captured(name).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Compares the whole text with the wording of each known kind. Anything else becomes Unknown and
// does not make the listing fail.
ColourKind kindOf(const QString &text)
{
    for (ColourKind kind : {ColourKind::Monochrome, ColourKind::Colour, ColourKind::ColourWithAlpha}) {
        if (text == colourKindText(kind))
            return kind;
    }
    return ColourKind::Unknown;
}

class ListingReader
{
    Q_DECLARE_TR_FUNCTIONS(ListingParser)

public:
    // CR LF stands first among the alternatives, so it counts as one line break; otherwise an
    // empty line would follow each line of such a listing.
    explicit ListingReader(const QString &listing)
        : m_lines(listing.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
    { }

    bool read(QVector<BitmapInfo> &bitmaps, QVector<QSize> &resolutions)
    {
        const ListingPatterns &patterns = ListingPatterns::get();
        const QRegularExpressionMatch heading = next(patterns.heading);
        if (!heading.hasMatch())
            return fail(tr("В списке bmconv нет строки «%1» или «%2»")
                            .arg(QString::fromLatin1(texts::FileStoreHeading).trimmed(),
                                 QString::fromLatin1(texts::RomImageHeading).trimmed()));
        const std::optional<int> count = number(heading, QStringLiteral("count"));
        // Each bitmap takes several lines: a larger count cannot be described by this listing.
        if (!count || *count > m_lines.size())
            return fail(tr("Список bmconv объявляет %1 картинок, но не описывает их")
                            .arg(heading.captured(QStringLiteral("count"))));
        bitmaps.clear();
        resolutions.clear();
        for (int n = 1; n <= *count; ++n) {
            BitmapInfo bitmap;
            QSize resolution;
            if (!readBitmap(n, bitmap, resolution))
                return false;
            bitmaps.push_back(bitmap);
            resolutions.push_back(resolution);
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    bool readBitmap(int n, BitmapInfo &bitmap, QSize &resolution)
    {
        const ListingPatterns &patterns = ListingPatterns::get();
        const QRegularExpressionMatch heading = next(patterns.bitmapHeading);
        if (!heading.hasMatch() || number(heading, QStringLiteral("number")) != n)
            return fail(tr("Список bmconv не описывает картинку %1").arg(n));
        // Both within this bitmap's own lines.
        const QRegularExpressionMatch size = next(patterns.pixelSize, &patterns.bitmapHeading);
        // The twips are kept when there (an edited bitmap gets them back); a listing without them reads as 0.
        const qsizetype afterSize = m_at;
        const QRegularExpressionMatch twips = next(patterns.twipsSize, &patterns.bitmapHeading);
        if (!twips.hasMatch())
            m_at = afterSize;
        const QRegularExpressionMatch depth = next(patterns.depth, &patterns.bitmapHeading);
        const std::optional<int> width = number(size, QStringLiteral("width"));
        const std::optional<int> height = number(size, QStringLiteral("height"));
        const std::optional<int> bits = number(depth, QStringLiteral("bits"));
        if (!size.hasMatch() || !width || !height)
            return fail(tr("В описании картинки %1 нет размера").arg(n));
        if (!depth.hasMatch() || !bits)
            return fail(tr("В описании картинки %1 нет битности").arg(n));
        bitmap.size = QSize(*width, *height);
        resolution = twips.hasMatch()
            ? resolutionForTwips(bitmap.size, QSize(number(twips, QStringLiteral("width")).value_or(0),
                                                    number(twips, QStringLiteral("height")).value_or(0)))
            : QSize();
        bitmap.bitsPerPixel = *bits;
        bitmap.kind = kindOf(depth.captured(QStringLiteral("kind")));
        return true;
    }

    // The next line that matches, skipping the lines before it; no match at the end or at a line
    // that matches stopAt, which is left to be read.
    QRegularExpressionMatch next(const QRegularExpression &pattern, const QRegularExpression *stopAt = nullptr)
    {
        while (m_at < m_lines.size()) {
            if (stopAt && stopAt->match(m_lines[m_at]).hasMatch())
                break;
            // The position moves past the line whether it matches or not, so a line is offered to
            // one search only.
            QRegularExpressionMatch match = pattern.match(m_lines[m_at++]);
            if (match.hasMatch())
                return match;
        }
        return {};
    }

    bool fail(const QString &reason)
    {
        m_error = reason;
        return false;
    }

    const QStringList m_lines;
    // Index of the next line to read.
    qsizetype m_at = 0;
    QString m_error;
};

} // namespace

bool parseListing(const QString &listing, BitmapTable &table, QString *error)
{
    ListingReader reader(listing);
    QVector<BitmapInfo> bitmaps;
    QVector<QSize> resolutions;
    if (!reader.read(bitmaps, resolutions)) {
        if (error)
            *error = reader.error();
        return false;
    }
    table.setRows(bitmaps);
    table.setResolutions(resolutions);
    return true;
}

// The kind's word in the list: the listing's own, shortened where the line would not fit the list.
QString listKindText(ColourKind kind)
{
    return kind == ColourKind::ColourWithAlpha ? QStringLiteral("Colour+alpha") : colourKindText(kind);
}

QString listLine(const BitmapInfo &bitmap, int line, const QString &word)
{
    static constexpr qsizetype paddingSpaces = 18;
    auto spaces = [](qsizetype width) {
        return QString(std::clamp<qsizetype>(width, 0, paddingSpaces), QLatin1Char(' '));
    };
    const QString width = QString::number(bitmap.size.width());
    const QString height = QString::number(bitmap.size.height());
    const QString depth = QString::number(bitmap.bitsPerPixel);
    const qsizetype sizePadding = (7 - width.size() - height.size()) * 2;
    const qsizetype depthPadding = (3 - depth.size()) * 2;
    return QString::number(line) + QLatin1Char(' ') + word + QStringLiteral("  ") + width + QStringLiteral(" x ") + height
        + spaces(sizePadding) + depth + QStringLiteral(" Bpp ") + spaces(depthPadding) + listKindText(bitmap.kind);
}

QStringList listLines(const BitmapTable &table)
{
    QStringList lines;
    // List lines are numbered from 0 like the rows and picture files, unlike the listing's own
    // count from 1.
    for (int i = 0; i < table.count(); ++i)
        lines << listLine(table.row(i), i);
    return lines;
}

} // namespace pixmora
