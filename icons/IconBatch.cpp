#include "IconBatch.h"

#include "PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace pixmora::icons {

namespace {

using imaging::FrameInfo;
using imaging::FrameKind;
using imaging::ImageFile;
using imaging::say;

void print(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

QString kindText(const FrameInfo &frame)
{
    switch (frame.kind) {
    case FrameKind::Icon:
        return QStringLiteral("icon");
    case FrameKind::Bitmap:
        return QStringLiteral("bitmap");
    case FrameKind::Scalable:
        return frame.vectorFormat;
    }
    return {};
}

QString maskText(const FrameInfo &frame)
{
    return frame.maskDepth > 0 ? QString::number(frame.maskDepth) : QStringLiteral("-");
}

// A progress bar on one terminal line, redrawn in place and wiped when done.
class ProgressBar
{
public:
    ProgressBar(std::FILE *stream, bool shown, qsizetype total)
        : m_stream(stream)
        , m_shown(shown && total > 1)
        , m_total(total)
    { }
    ~ProgressBar() { clear(); }

    void show(qsizetype done, const QString &name)
    {
        if (!m_shown)
            return;
        constexpr int kWidth = 30;
        const int filled = int(done * kWidth / std::max<qsizetype>(1, m_total));
        const QString bar = QStringLiteral("\r[%1%2] %3/%4 %5")
                                .arg(QString(filled, QLatin1Char('#')), QString(kWidth - filled, QLatin1Char(' ')))
                                .arg(done)
                                .arg(m_total)
                                .arg(QFileInfo(name).fileName().left(40));
        std::fputs(bar.toLocal8Bit().constData(), m_stream);
        std::fputs("\033[K", m_stream);
        std::fflush(m_stream);
        m_drawn = true;
    }
    // Wipes the bar so that a line can be printed in its place.
    void clear()
    {
        if (m_drawn) {
            std::fputs("\r\033[K", m_stream);
            std::fflush(m_stream);
            m_drawn = false;
        }
    }

private:
    std::FILE *m_stream;
    bool m_shown;
    qsizetype m_total;
    bool m_drawn = false;
};

bool writeText(const QString &path, const std::string &text, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Writes every icon of one file; the first failure is the file's refusal reason.
QString exportFile(const QString &path, const ImageFile &file, const Options &options, int &written, Language language)
{
    const QString stem = QFileInfo(path).completeBaseName();
    if (file.frameCount() == 0)
        return say(language, "в файле нет значков", "no icons in the file");
    QString firstProblem;
    for (int i = 0; i < file.frameCount(); ++i) {
        const QString base = QDir(options.outputFolder).filePath(QStringLiteral("%1-%2").arg(stem).arg(i + 1));
        const Exported icon = exportFrame(file, i, options);
        QString error = icon.error;
        if (error.isEmpty() && imaging::writePng(icon.image, base + QStringLiteral(".png"), error))
            ++written;
        if (error.isEmpty() && options.svg && !icon.svg.empty()
            && writeText(base + QStringLiteral(".svg"), icon.svg, error))
            ++written;
        if (!error.isEmpty() && firstProblem.isEmpty())
            firstProblem = say(language, "значок %1: %2", "icon %1: %2").arg(i + 1).arg(error);
    }
    return firstProblem;
}

} // namespace

QString usageText()
{
    return QStringLiteral("usage: pixmora-icons list FILE...\n"
                          "       pixmora-icons export FILE... -o DIR [--size N] [--svg]");
}

QString helpText()
{
    return usageText()
        + QStringLiteral("\n\n"
                         "Reads icon files (.aif), multi-bitmap files (.mbm) and scalable icon files (.mif).\n"
                         "  list      one line per icon: number, kind, size or \"scalable\", depth, mask depth\n"
                         "  export    writes DIR/STEM-N.png for each icon, its mask as transparency\n"
                         "  -o DIR    the folder to write into (made when missing)\n"
                         "  --size N  scalable icons drawn at N x N (default 64); bitmaps enlarged by the\n"
                         "            largest whole factor that stays within N\n"
                         "  --svg     also DIR/STEM-N.svg for each vector icon\n"
                         "  --help    this text\n"
                         "  --version the program's version\n"
                         "\n"
                         "Exit status: 0 every file read, 1 a file refused or an output not written,\n"
                         "2 a wrong command line.");
}

std::variant<Options, Usage> parseArguments(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return Usage{QStringLiteral("no command given")};
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h"))
        return Usage{};
    if (arguments.first() == QLatin1String("--version"))
        return Usage{{}, true};
    Options options;
    if (arguments.first() == QLatin1String("list"))
        options.command = Command::List;
    else if (arguments.first() == QLatin1String("export"))
        options.command = Command::Export;
    else
        return Usage{QStringLiteral("unknown command: %1").arg(arguments.first())};
    bool filesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool option = !filesOnly && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-");
        if (!option) {
            options.files << a;
        } else if (a == QLatin1String("--")) {
            filesOnly = true;
        } else if (options.command == Command::Export && (a == QLatin1String("-o") || a == QLatin1String("--size"))) {
            if (i + 1 >= arguments.size())
                return Usage{QStringLiteral("%1 needs a value").arg(a)};
            const QString value = arguments[++i];
            if (a == QLatin1String("-o")) {
                options.outputFolder = value;
            } else {
                bool ok = false;
                options.size = value.toInt(&ok);
                if (!ok || options.size < 1 || options.size > kMaxSize)
                    return Usage{QStringLiteral("--size takes a whole number from 1 to %1").arg(kMaxSize)};
                options.sizeGiven = true;
            }
        } else if (options.command == Command::Export && a == QLatin1String("--svg")) {
            options.svg = true;
        } else {
            return Usage{QStringLiteral("unknown option: %1").arg(a)};
        }
    }
    if (options.files.isEmpty())
        return Usage{QStringLiteral("no file given")};
    if (options.command == Command::Export && options.outputFolder.isEmpty())
        return Usage{QStringLiteral("export needs -o DIR")};
    return options;
}

QString depthText(const FrameInfo &frame)
{
    if (frame.depth <= 0)
        return QStringLiteral("?");
    QString text = frame.colour ? QStringLiteral("c%1").arg(frame.depth) : QString::number(frame.depth);
    if (frame.hasAlpha)
        text += QStringLiteral("+a");
    return text;
}

OpenedFile openFile(const QString &path, Language language)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    if (file.size() > imaging::kMaxFileBytes)
        return {std::nullopt, say(language, "файл слишком большой", "file too large")};
    QByteArray bytes = file.readAll();
    const QByteArray siblings =
        imaging::sniff(bytes) == imaging::FileKind::ScalableIcons ? imaging::siblingBitmapsOf(path) : QByteArray();
    ImageFile::Opened opened = ImageFile::open(std::move(bytes), language, siblings);
    return {std::move(opened.file), opened.error};
}

QStringList listLines(const QString &path, const ImageFile &file, Language language)
{
    QStringList lines;
    lines << say(language, "%1: значков: %2", "%1: %2 icon(s)").arg(path).arg(file.frameCount());
    for (int i = 0; i < file.frameCount(); ++i) {
        const FrameInfo frame = file.frame(i);
        QString size = QStringLiteral("?");
        if (frame.kind == FrameKind::Scalable)
            size = QStringLiteral("scalable");
        else if (frame.size.isValid())
            size = QStringLiteral("%1x%2").arg(frame.size.width()).arg(frame.size.height());
        QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5")
                           .arg(i + 1)
                           .arg(kindText(frame), size, depthText(frame), maskText(frame));
        if (frame.animated)
            line += QStringLiteral("\tanimated");
        if (!frame.problem.isEmpty())
            line += QStringLiteral("\t") + say(language, "не читается: %1", "unreadable: %1").arg(frame.problem);
        lines << line;
    }
    return lines;
}

Exported exportFrame(const ImageFile &file, int index, const Options &options)
{
    const FrameInfo frame = file.frame(index);
    if (!frame.problem.isEmpty())
        return {QImage(), {}, frame.problem};
    if (frame.kind == FrameKind::Scalable) {
        const imaging::Decoded drawn = file.render(index, QSize(options.size, options.size));
        return {drawn.image, file.svgText(index), drawn.error};
    }
    const imaging::Decoded decoded = file.decode(index);
    if (decoded.image.isNull() || !options.sizeGiven)
        return {decoded.image, {}, decoded.error};
    const int longer = std::max(decoded.image.width(), decoded.image.height());
    const int factor = std::max(1, options.size / std::max(1, longer));
    QImage image = factor > 1 ? imaging::enlarged(decoded.image, factor) : decoded.image;
    return {image, {}, image.isNull() ? QStringLiteral("not enough memory for the picture") : QString()};
}

int run(const QStringList &arguments, std::FILE *out, std::FILE *err, bool terminal, Language language)
{
    const std::variant<Options, Usage> parsed = parseArguments(arguments);
    if (const Usage *usage = std::get_if<Usage>(&parsed)) {
        if (usage->version) {
            print(out, QStringLiteral("pixmora-icons " PIXMORA_VERSION));
            return 0;
        }
        if (usage->problem.isEmpty()) {
            print(out, helpText());
            return 0;
        }
        print(err, QStringLiteral("pixmora-icons: ") + usage->problem);
        print(err, usageText());
        return 2;
    }
    const Options &options = std::get<Options>(parsed);
    if (options.command == Command::Export && !QDir().mkpath(options.outputFolder)) {
        print(err,
              QStringLiteral("pixmora-icons: %1: ").arg(options.outputFolder)
                  + say(language, "папку не создать", "cannot create the folder"));
        return 1;
    }
    ProgressBar progress(err, terminal, options.files.size());
    int refused = 0, icons = 0, written = 0;
    QSet<QString> stems;
    for (qsizetype i = 0; i < options.files.size(); ++i) {
        const QString &path = options.files[i];
        progress.show(i, path);
        QString problem;
        const OpenedFile opened = openFile(path, language);
        if (!opened.file) {
            problem = opened.error;
        } else if (options.command == Command::List) {
            progress.clear();
            for (const QString &line : listLines(path, *opened.file, language))
                print(out, line);
            icons += opened.file->frameCount();
        } else {
            const QString stem = QFileInfo(path).completeBaseName();
            if (stems.contains(stem)) {
                problem = say(language, "другой файл с тем же именем уже выгружен в эту папку",
                              "another file of the same name was already exported to this folder");
            } else {
                stems.insert(stem);
                icons += opened.file->frameCount();
                problem = exportFile(path, *opened.file, options, written, language);
            }
        }
        if (!problem.isEmpty()) {
            progress.clear();
            print(err, QStringLiteral("pixmora-icons: %1: %2").arg(path, problem));
            ++refused;
        }
    }
    progress.clear();
    const qsizetype files = options.files.size();
    if (options.command == Command::List)
        print(out,
              say(language, "файлов: %1, значков: %2, отказано: %3", "%1 file(s), %2 icon(s), %3 refused")
                  .arg(files)
                  .arg(icons)
                  .arg(refused));
    else
        print(out,
              say(language, "файлов: %1, значков: %2, записано файлов: %3, отказано: %4",
                  "%1 file(s), %2 icon(s), %3 file(s) written, %4 refused")
                  .arg(files)
                  .arg(icons)
                  .arg(written)
                  .arg(refused));
    return refused ? 1 : 0;
}

} // namespace pixmora::icons
