#pragma once
// pixmora-icons: lists and exports the icons of .aif, .mbm and .mif files. No widgets; the
// console lines go to the streams given, so tests call it in-process as well as through main().
#include "ImageFile.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>
#include <variant>

namespace pixmora::icons {

using imaging::Language;

inline constexpr int kDefaultSize = 64;
inline constexpr int kMaxSize = 4096;

enum class Command { List, Export };

struct Options
{
    Command command = Command::List;
    QStringList files;
    QString outputFolder; // export only
    int size = kDefaultSize;
    bool sizeGiven = false;
    bool svg = false; // export: the SVG text of vector icons too
};

struct Usage
{
    QString problem;      // empty for --help and --version
    bool version = false; // --version
};

std::variant<Options, Usage> parseArguments(const QStringList &arguments);
QString usageText();
// --help: the usage and what each command and option does.
QString helpText();

// "c24", "8" (grey), "c32+a", "?" for a depth the format does not name.
QString depthText(const imaging::FrameInfo &frame);

// One file opened as the project reads it: its frames, or why not.
struct OpenedFile
{
    std::optional<imaging::ImageFile> file;
    QString error;
};
OpenedFile openFile(const QString &path, Language language);

// The lines `list` prints for one opened file.
QStringList listLines(const QString &path, const imaging::ImageFile &file, Language language);

// What an exported icon becomes: the picture at its export size, and SVG text where it has one.
struct Exported
{
    QImage image;
    std::string svg;
    QString error;
};
// Scalable icons at size x size; bitmaps at their own size times the largest whole factor that
// keeps them within `size` when a size was asked for.
Exported exportFrame(const imaging::ImageFile &file, int index, const Options &options);

// Runs a whole command. Output lines go to `out`, refusals and the progress bar to `err`; the
// bar is drawn when `terminal` is set and there is more than one file. Exit status: 0, or 1 when
// any file was refused, 2 for a wrong command line.
int run(const QStringList &arguments, std::FILE *out, std::FILE *err, bool terminal, Language language);

} // namespace pixmora::icons
