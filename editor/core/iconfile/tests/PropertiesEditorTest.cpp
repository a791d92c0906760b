// The icon file's properties without a window and without converters: the checks of every change
// the dialogs make, the new file's request, and the fields read from real icon files.
#include "core/document/IconDocument.h"
#include "core/iconfile/IconFileProperties.h"
#include "core/iconfile/NewIconFile.h"
#include "core/iconfile/PropertiesEditor.h"
#include "tests/support/TestApplication.h"

#include "binary/BinaryIconFile.h"
#include "SharedFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pixmora;

namespace {

const ::testing::Environment *const application = test::registerTestApplication<QCoreApplication>();

aiftool::IconFileFields helloFields(bool epocR5 = false)
{
    aiftool::IconFileFields fields;
    fields.appUid = 0x10005B91;
    fields.iconCount = 2;
    fields.captions = {{1, "Hello"}};
    fields.layout.epocR5 = epocR5;
    return fields;
}

PropertiesSheet sheetOf(const aiftool::IconFileFields &fields, const QString &readOnly = {})
{
    return {IconFileProperties(fields, readOnly), {{QSize(44, 44), "c12", "1"}, {QSize(42, 29), "c12", "1"}}};
}

// A picture with alpha: an opaque red pixel, a fully transparent one, a half transparent blue one.
QImage translucent()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 0));
    image.setPixel(2, 0, qRgba(0, 0, 255, 128));
    return image;
}

TEST(IconFileProperties, UidsAreTypedAsUpToEightHexDigits)
{
    const std::pair<const char *, std::optional<quint32>> cases[] = {
        {"0x10005B91", 0x10005B91u}, {"10005b91", 0x10005B91u}, {" 0X1 ", 1u},     {"FFFFFFFF", 0xFFFFFFFFu},
        {"", std::nullopt},          {"0", std::nullopt},       {"0x", std::nullopt}, {"123456789", std::nullopt},
        {"0x1G", std::nullopt},      {"-1", std::nullopt},      {"1 2", std::nullopt},
    };
    for (const auto &[text, uid] : cases)
        EXPECT_EQ(parseUid(QString::fromLatin1(text)), uid) << text;
    EXPECT_EQ(uidText(0x10005B91), QStringLiteral("0x10005B91"));
    EXPECT_EQ(uidText(0xA), QStringLiteral("0x0000000A"));
    EXPECT_EQ(languageText(16), QStringLiteral("Russian (16)"));
}

// A caption is refused for what the file cannot hold: its kind's characters, its length, a second
// caption in one language, an empty one.
TEST(IconFileProperties, CaptionsAreCheckedForTheKindOfFile)
{
    const QString longest(int(aiftool::kMaxCaptionLength), QLatin1Char('x'));
    const struct
    {
        bool epocR5;
        quint16 language;
        QString text;
        bool taken;
    } cases[] = {
        {false, 16, QStringLiteral("Привет"), true},  {true, 16, QStringLiteral("Привет"), false},
        {true, 2, QStringLiteral("Café €"), true},    {false, 1, QStringLiteral("Again"), false},
        {false, 2, QString(), false},                 {false, 2, longest, true},
        {false, 2, longest + QLatin1Char('x'), false}, {true, 2, longest + QLatin1Char('x'), false},
        {false, 100, QStringLiteral("Nowhere"), false},
    };
    for (const auto &c : cases) {
        PropertiesEditor editor(sheetOf(helloFields(c.epocR5)));
        const QString problem = editor.addCaption(c.language, c.text);
        EXPECT_EQ(problem.isEmpty(), c.taken) << c.text.left(20).toStdString() << " r5=" << c.epocR5;
        EXPECT_EQ(editor.fields().captions.size(), c.taken ? 2u : 1u);
        EXPECT_EQ(editor.isChanged(), c.taken);
    }
    // The refusal of a character names it.
    PropertiesEditor r5(sheetOf(helloFields(true)));
    EXPECT_TRUE(r5.addCaption(16, QStringLiteral("Привет")).contains(QStringLiteral("П")));
}

TEST(IconFileProperties, CaptionsAreChangedAndRemovedByTheirPlace)
{
    PropertiesEditor editor(sheetOf(helloFields()));
    ASSERT_TRUE(editor.addCaption(16, QStringLiteral("Привет")).isEmpty());
    EXPECT_TRUE(editor.changeCaption(0, 2, QStringLiteral("Bonjour")).isEmpty());
    // Its own language may stay; another caption's may not be taken.
    EXPECT_TRUE(editor.changeCaption(1, 16, QStringLiteral("Здравствуй")).isEmpty());
    EXPECT_FALSE(editor.changeCaption(1, 2, QStringLiteral("Salut")).isEmpty());
    EXPECT_FALSE(editor.changeCaption(2, 3, QStringLiteral("Hallo")).isEmpty());
    const std::vector<aiftool::Caption> expected = {{2, "Bonjour"}, {16, "Здравствуй"}};
    EXPECT_EQ(editor.fields().captions, expected);
    EXPECT_TRUE(editor.removeCaption(0).isEmpty());
    EXPECT_FALSE(editor.removeCaption(1).isEmpty());
    EXPECT_EQ(editor.fields().captions, std::vector<aiftool::Caption>({{16, "Здравствуй"}}));
    // Back to what was shown is no change.
    ASSERT_TRUE(editor.changeCaption(0, 1, QStringLiteral("Hello")).isEmpty());
    EXPECT_FALSE(editor.isChanged());
}

TEST(IconFileProperties, DataTypesAreEightBitTextWithAPriority)
{
    const struct
    {
        QString type;
        bool taken;
    } cases[] = {
        {QStringLiteral("text/plain"), true},
        {QStringLiteral("application/x-café"), true},
        {QStringLiteral("text/тип"), false},
        {QString(), false},
        {QString(int(aiftool::kMaxDataTypeLength) + 1, QLatin1Char('t')), false},
    };
    for (const auto &c : cases) {
        PropertiesEditor editor(sheetOf(helloFields()));
        EXPECT_EQ(editor.addDataType(aiftool::kPriorityHigh, c.type).isEmpty(), c.taken) << c.type.toStdString();
        EXPECT_EQ(editor.fields().dataTypes.size(), c.taken ? 1u : 0u);
    }
    PropertiesEditor editor(sheetOf(helloFields()));
    ASSERT_TRUE(editor.addDataType(aiftool::kPriorityHigh, QStringLiteral("text/plain")).isEmpty());
    ASSERT_TRUE(editor.addDataType(123, QStringLiteral("image/png")).isEmpty());
    EXPECT_TRUE(editor.changeDataType(0, aiftool::kPriorityLastResort, QStringLiteral("text/html")).isEmpty());
    EXPECT_FALSE(editor.changeDataType(2, 0, QStringLiteral("text/css")).isEmpty());
    EXPECT_TRUE(editor.removeDataType(1).isEmpty());
    EXPECT_EQ(editor.fields().dataTypes,
              std::vector<aiftool::DataType>({{aiftool::kPriorityLastResort, "text/html"}}));
}

TEST(IconFileProperties, FlagsKeepTheirValueWhileTheBoxSaysTheSame)
{
    aiftool::IconFileFields fields = helloFields();
    fields.hidden = 2; // not a value of the platform's headers, but a file may hold it
    PropertiesEditor editor(sheetOf(fields));
    editor.setHidden(true);
    editor.setSupportsNewFile(true);
    editor.setEmbeddability(aiftool::kEmbeddableUiOrStandAlone);
    EXPECT_EQ(editor.fields().hidden, 2);
    EXPECT_EQ(editor.fields().newFile, 1);
    EXPECT_EQ(editor.fields().embeddability, aiftool::kEmbeddableUiOrStandAlone);
    editor.setHidden(false);
    EXPECT_EQ(editor.fields().hidden, 0);
}

TEST(IconFileProperties, ReadOnlyPropertiesRefuseEveryChange)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(translucent().save(png));
    PropertiesEditor editor(sheetOf(helloFields(), QStringLiteral("resource-based")));
    EXPECT_TRUE(editor.isReadOnly());
    const QString refusals[] = {
        editor.setUid(QStringLiteral("0x1")),
        editor.addCaption(2, QStringLiteral("Bonjour")),
        editor.changeCaption(0, 1, QStringLiteral("Other")),
        editor.removeCaption(0),
        editor.addDataType(0, QStringLiteral("text/plain")),
        editor.addPair(png),
        editor.removePair(0),
    };
    for (const QString &refusal : refusals)
        EXPECT_FALSE(refusal.isEmpty());
    editor.setHidden(true);
    editor.setEmbeddability(1);
    EXPECT_EQ(editor.fields(), helloFields());
    EXPECT_EQ(editor.pairs().size(), 2);
    EXPECT_FALSE(editor.isChanged());
}

TEST(IconFileProperties, APairComesFromAPictureAsTheDonorImportMakesIt)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("three.png"));
    const QString large = dir.filePath(QStringLiteral("large.png"));
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    ASSERT_TRUE(translucent().save(png));
    QImage big(MaxSide + 1, 10, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(large));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    PropertiesEditor editor(sheetOf(helloFields()));
    EXPECT_FALSE(editor.addPair(large).isEmpty());
    EXPECT_FALSE(editor.addPair(text).isEmpty());
    EXPECT_FALSE(editor.addPair(dir.filePath(QStringLiteral("missing.png"))).isEmpty());
    ASSERT_EQ(editor.pairs().size(), 2);
    ASSERT_TRUE(editor.addPair(png).isEmpty());
    ASSERT_EQ(editor.pairs().size(), 3);
    const IconPairEntry &added = editor.pairs().last();
    EXPECT_EQ(added.existing, -1);
    EXPECT_EQ(added.source, QStringLiteral("three.png"));
    ASSERT_EQ(added.picture.size(), QSize(3, 1));
    EXPECT_EQ(added.picture.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(added.picture.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu); // transparent: the white background
    EXPECT_EQ(qGray(added.mask.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(added.mask.pixel(1, 0)), 255);
    EXPECT_EQ(qGray(added.mask.pixel(2, 0)), 255 - 128);
    EXPECT_TRUE(editor.pairText(2).contains(QStringLiteral("three.png")));

    // The others close up in their order.
    EXPECT_TRUE(editor.removePair(0).isEmpty());
    EXPECT_FALSE(editor.removePair(5).isEmpty());
    ASSERT_EQ(editor.pairs().size(), 2);
    EXPECT_EQ(editor.pairs()[0].existing, 1);
    EXPECT_EQ(editor.pairs()[1].existing, -1);
    EXPECT_TRUE(editor.pairText(0).contains(QStringLiteral("42 x 29")));
    EXPECT_TRUE(editor.pairText(0).startsWith(QStringLiteral("1:")));
    EXPECT_TRUE(editor.pairText(1).startsWith(QStringLiteral("2:")));
    EXPECT_TRUE(editor.isChanged());
    EXPECT_EQ(editor.fields(), helloFields()); // pairs are not fields
}

TEST(IconFileProperties, TheIconCountFollowsThePairsAndIsNoChangeOfTheFields)
{
    IconFileProperties properties(helloFields(), {});
    aiftool::IconFileFields fields = helloFields();
    fields.iconCount = 7;
    properties.setFields(fields);
    EXPECT_FALSE(properties.fieldsChanged());
    fields.newFile = 1;
    properties.setFields(fields);
    EXPECT_TRUE(properties.fieldsChanged());
    properties.markWritten();
    EXPECT_FALSE(properties.fieldsChanged());
}

TEST(NewIconFile, ARequestIsCheckedBeforeAnythingIsMade)
{
    const auto request = [](auto change) {
        NewIconRequest r{0x10005B91, QStringLiteral("Hello"), 1, false, QSize(44, 44), {}};
        change(r);
        return r;
    };
    const struct
    {
        const char *what;
        NewIconRequest request;
        bool ok;
    } cases[] = {
        {"as it is", request([](NewIconRequest &) {}), true},
        {"no UID", request([](NewIconRequest &r) { r.uid = 0; }), false},
        {"no caption", request([](NewIconRequest &r) { r.caption.clear(); }), false},
        {"Cyrillic in an 8-bit file", request([](NewIconRequest &r) {
             r.epocR5 = true;
             r.caption = QStringLiteral("Привет");
         }),
         false},
        {"Cyrillic in a Unicode file", request([](NewIconRequest &r) { r.caption = QStringLiteral("Привет"); }), true},
        {"no language", request([](NewIconRequest &r) { r.language = 100; }), false},
        {"an empty side", request([](NewIconRequest &r) { r.size = QSize(0, 44); }), false},
        {"a side too long", request([](NewIconRequest &r) { r.size = QSize(44, MaxSide + 1); }), false},
        {"the largest", request([](NewIconRequest &r) { r.size = QSize(MaxSide, MaxSide); }), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NewIconFile(c.request).problem().isEmpty(), c.ok) << c.what;

    const aiftool::IconFileFields fields = NewIconFile(request([](NewIconRequest &r) {
                                                           r.epocR5 = true;
                                                           r.language = 2;
                                                       })).fields();
    EXPECT_EQ(fields.appUid, 0x10005B91u);
    EXPECT_EQ(fields.iconCount, 1);
    EXPECT_EQ(fields.captions, std::vector<aiftool::Caption>({{2, "Hello"}}));
    EXPECT_TRUE(fields.layout.epocR5);
}

TEST(NewIconFile, ThePairIsBlankOrThePictureStretchedToTheSize)
{
    NewIconRequest request{0x1, QStringLiteral("x"), 1, false, QSize(6, 2), {}};
    QImage picture, mask;
    QString error;
    ASSERT_TRUE(NewIconFile(request).makePair(&picture, &mask, &error));
    ASSERT_EQ(picture.size(), QSize(6, 2));
    ASSERT_EQ(mask.size(), QSize(6, 2));
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(picture.pixel(x, 1) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(qGray(mask.pixel(x, 1)), 0);
    }
    EXPECT_EQ(NewIconFile::maskDepthOption(mask), QStringLiteral("/1"));
    EXPECT_EQ(NewIconFile(request).pictureDepthOption(), QStringLiteral("/c24"));

    QTemporaryDir dir;
    request.picturePath = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(translucent().save(request.picturePath));
    ASSERT_TRUE(NewIconFile(request).makePair(&picture, &mask, &error));
    ASSERT_EQ(picture.size(), QSize(6, 2));
    // Each source pixel twice across, on both rows.
    EXPECT_EQ(picture.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.pixel(3, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(qGray(mask.pixel(5, 1)), 255 - 128);
    EXPECT_EQ(NewIconFile::maskDepthOption(mask), QStringLiteral("/4"));
    request.epocR5 = true;
    EXPECT_EQ(NewIconFile(request).pictureDepthOption(), QStringLiteral("/c8"));

    request.picturePath = dir.filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(NewIconFile(request).makePair(&picture, &mask, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(NewIconFile, TheSaveProposesTheCaptionAsAFileName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Hello"), QStringLiteral("Hello.aif")},
        {QStringLiteral("Ripple Vault"), QStringLiteral("Ripple Vault.aif")},
        {QStringLiteral("a/b:c*?"), QStringLiteral("a_b_c__.aif")},
        {QStringLiteral("Привет"), QStringLiteral("Привет.aif")},
        {QStringLiteral("  .hidden "), QStringLiteral("hidden.aif")},
        {QStringLiteral("///"), QStringLiteral("Icon.aif")},
        {QString(), QStringLiteral("Icon.aif")},
    };
    for (const auto &[caption, name] : cases)
        EXPECT_EQ(NewIconFile::proposedName(caption), name) << caption.toStdString();
}

// The fields of real icon files, read when they open; read-only where the editor cannot write
// them back, and unread, with the reason, where they cannot be read.
TEST(IconFileProperties, RealIconFilesOpenWithTheirFieldsOrSayWhyNot)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString corpus = QString::fromStdString(testsupport::sharedDir()) + QStringLiteral("/corpus/aif/");
    const QString ripple = corpus + QStringLiteral("deepakprabhakara__ripplevault__ripplevault.aif");
    const IconFileProperties classic = IconFileProperties::ofOpenedFile(ripple, DocumentKind::IconFile);
    EXPECT_TRUE(classic.isEditable()) << classic.readOnlyReason().toStdString();
    // The application's UID is the header's third word.
    QFile header(ripple);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QByteArray words = header.read(12);
    ASSERT_EQ(words.size(), 12);
    quint32 uid = 0;
    for (int i = 3; i >= 0; --i)
        uid = uid << 8 | quint8(words[8 + i]);
    EXPECT_EQ(classic.fields().appUid, uid);
    EXPECT_FALSE(classic.fields().captions.empty());
    EXPECT_FALSE(classic.fields().layout.epocR5);

    const IconFileProperties r5 = IconFileProperties::ofOpenedFile(
        corpus + QStringLiteral("fcr--__lua5.3-epoc32__LuaOpener.aif"), DocumentKind::IconFile);
    EXPECT_TRUE(r5.isEditable());
    EXPECT_TRUE(r5.fields().layout.epocR5);

    const IconFileProperties resource = IconFileProperties::ofOpenedFile(
        corpus + QStringLiteral("LukeUsher__gnubox__gnubox-sis__gnubox_5a2de171.aif"), DocumentKind::ResourceIconFile);
    EXPECT_TRUE(resource.isRead());
    EXPECT_FALSE(resource.isEditable());
    EXPECT_FALSE(resource.readOnlyReason().isEmpty());

    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("cut.aif"));
    QFile original(corpus + QStringLiteral("deepakprabhakara__ripplevault__ripplevault.aif"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile cut(damaged);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(original.read(100));
    cut.close();
    const IconFileProperties unread = IconFileProperties::ofOpenedFile(damaged, DocumentKind::IconFile);
    EXPECT_FALSE(unread.isRead());
    EXPECT_FALSE(unread.readOnlyReason().isEmpty());

    EXPECT_FALSE(IconFileProperties::ofOpenedFile(damaged, DocumentKind::MultiBitmap).isRead());
}

// The editor lists the application's icons only: a file whose views carry icons of their own
// keeps its properties read-only, so that a save cannot lose the views' icons.
TEST(IconFileProperties, ViewsWithIconsOfTheirOwnKeepThePropertiesReadOnly)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    QFile file(QString::fromStdString(testsupport::sharedDir())
               + QStringLiteral("/corpus/aif/deepakprabhakara__ripplevault__ripplevault.aif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto taken = aiftool::takeApart(
        aiftool::ByteSpan(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())));
    ASSERT_TRUE(taken) << taken.reason();
    aiftool::IconFileFields fields = taken.value().fields;
    fields.iconCount = 1;
    fields.views.push_back({0x102032D1, 0, 1, {{1, "View"}}});
    const auto built = aiftool::buildIconFile(fields, taken.value().records);
    ASSERT_TRUE(built) << built.reason();

    QTemporaryDir dir;
    QFile withViews(dir.filePath(QStringLiteral("views.aif")));
    ASSERT_TRUE(withViews.open(QIODevice::WriteOnly));
    withViews.write(reinterpret_cast<const char *>(built.value().data()), qint64(built.value().size()));
    withViews.close();
    const IconFileProperties properties = IconFileProperties::ofOpenedFile(withViews.fileName(), DocumentKind::IconFile);
    EXPECT_TRUE(properties.isRead());
    EXPECT_FALSE(properties.isEditable());
    EXPECT_EQ(properties.fields().views.size(), 1u);
}

} // namespace
