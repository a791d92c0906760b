#include "core/pipeline/ListingParser.h"

#include <QRegularExpression>

#include <algorithm>

namespace pixmora {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The listing text from which the parser cuts what it has read. Positions are 1-based as in the
// listing's rules; a search that finds nothing gives 0, and the cuts then work on whatever is there.
class Rest
{
public:
    explicit Rest(const QString &text) : m_text(text) {}

    qsizetype pos(const QString &what) const
    {
        if (what.isEmpty())
            return 0;
        const qsizetype at = m_text.indexOf(what, m_start);
        return at < 0 ? 0 : at - m_start + 1;
    }
    QString front(qsizetype count) const
    {
        return count <= 0 ? QString() : m_text.mid(m_start, count);
    }
    void remove(qsizetype count)
    {
        if (count > 0)
            m_start = std::min(m_text.size(), m_start + count);
    }

private:
    const QString &m_text;
    qsizetype m_start = 0;
};

// Every line, however it ended, followed by CR LF.
QString normalisedText(const QString &listing)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = listing.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the last line's own terminator
    QString text;
    for (const QString &line : lines)
        text += line + CrLf;
    return text;
}

bool parseCount(const QString &text, qint64 *count)
{
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    *count = value;
    return ok;
}

QString field(const QString &text)
{
    return text.left(BitmapTable::MaxFieldLength);
}

} // namespace

bool parseListing(const QString &listing, BitmapTable &table, QString *error)
{
    const QString text = normalisedText(listing);
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    // A file store's heading, else a ROM image's.
    QString anchor = QStringLiteral("is a File store containing");
    qsizetype a = text.indexOf(anchor);
    if (a < 0) {
        anchor = QStringLiteral("is a ROM image containing");
        a = text.indexOf(anchor);
    }
    if (a < 0)
        return fail(QStringLiteral("В списке bmconv нет строки «is a File store containing» или «is a ROM image containing»"));
    // "bitmap" is looked for after the anchor, so a file name holding the word cannot hide the count.
    const qsizetype b = text.indexOf(QLatin1String("bitmap"), a + anchor.size());
    if (b < 0)
        return fail(QStringLiteral("В списке bmconv нет слова «bitmap» после числа картинок"));
    // One character (a space) is skipped on each side of the count.
    const qsizetype countStart = a + anchor.size() + 1;
    const QString countText = text.mid(countStart, std::max<qsizetype>(0, b - 1 - countStart));
    qint64 count = 0;
    if (!parseCount(countText, &count))
        return fail(QStringLiteral("«%1» не является целым числом картинок").arg(countText));
    // Each bitmap takes several lines of the listing: a larger count cannot be described by it.
    if (count > text.size())
        return fail(QStringLiteral("Список bmconv объявляет %1 картинок, но не описывает их").arg(count));

    const int rows = static_cast<int>(std::max<qint64>(0, count));
    table.setCount(rows);
    Rest rest(text);
    for (int r = 1; r <= rows; ++r) {
        BitmapRow &row = table.row(r);
        const QString header = QStringLiteral("Bitmap %1 information:").arg(r);
        // The header, its CR LF and "Pixel size ".
        rest.remove(rest.pos(header) - 1 + header.size() + 2 + 11);

        const QString width = rest.front(rest.pos(QStringLiteral(" x ")) - 1);
        rest.remove(rest.pos(QStringLiteral(" x ")) + 2);

        const QString height = rest.front(rest.pos(CrLf + QStringLiteral("Twips")) - 1);
        rest.remove(rest.pos(height) + height.size()); // the height and its CR
        rest.remove(rest.pos(CrLf) + 1);               // to the end of the twips line

        const QString depth = rest.front(rest.pos(QStringLiteral(" Bpp")) - 1);
        rest.remove(rest.pos(depth) + depth.size() + 4); // the depth, " Bpp" and one more

        const QString kind = rest.front(rest.pos(CrLf) - 1);

        row.width = field(width);
        row.height = field(height);
        row.depth = field(depth);
        row.kind = field(kind);
    }
    return true;
}

QString listLine(const BitmapRow &row, int r)
{
    static constexpr qsizetype paddingSpaces = 18;
    auto spaces = [](qsizetype width) {
        return QString(std::clamp<qsizetype>(width, 0, paddingSpaces), QLatin1Char(' '));
    };
    const qsizetype sizePadding = (7 - row.width.size() - row.height.size()) * 2;
    const qsizetype depthPadding = (3 - row.depth.size()) * 2;
    return QString::number(r - 1) + QStringLiteral(" Bitmap  ") + row.width + QStringLiteral(" x ")
         + row.height + spaces(sizePadding) + row.depth + QStringLiteral(" Bpp ") + spaces(depthPadding)
         + row.kind;
}

QStringList listLines(const BitmapTable &table)
{
    QStringList lines;
    for (int r = 1; r <= table.count(); ++r)
        lines << listLine(table.row(r), r);
    return lines;
}

} // namespace pixmora
