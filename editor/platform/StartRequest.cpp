#include "platform/StartRequest.h"

#include <QDir>
#include <QStringDecoder>
#include <QtEndian>

#include <optional>

namespace pixmora {

namespace {

// Tag and version: a stray client or a future editor is told apart from this one.
constexpr char requestTag[] = "PXMS";
constexpr qsizetype tagSize = 4;
constexpr char version = 1;
constexpr qsizetype headerSize = tagSize + 1;
constexpr qsizetype lengthSize = 4;

void appendField(QByteArray &bytes, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    char length[lengthSize];
    qToLittleEndian(quint32(utf8.size()), length);
    bytes.append(length, lengthSize);
    bytes.append(utf8);
}

// Reads the field at `at`, moving `at` past it.
struct FieldReader
{
    QByteArrayView bytes;
    qsizetype at = headerSize;
    DecodedStartRequest::Status failure = DecodedStartRequest::Status::Incomplete;

    std::optional<QString> next()
    {
        if (bytes.size() - at < lengthSize)
            return std::nullopt;
        const quint32 length = qFromLittleEndian<quint32>(bytes.data() + at);
        if (length > quint32(maxStartRequestField)) {
            failure = DecodedStartRequest::Status::Invalid;
            return std::nullopt;
        }
        if (bytes.size() - at - lengthSize < qsizetype(length))
            return std::nullopt;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes.sliced(at + lengthSize, qsizetype(length)));
        if (utf8.hasError()) {
            failure = DecodedStartRequest::Status::Invalid;
            return std::nullopt;
        }
        at += lengthSize + qsizetype(length);
        return text;
    }
};

bool headerMatches(QByteArrayView bytes)
{
    const QByteArrayView header = QByteArrayView(requestTag, tagSize);
    const qsizetype known = qMin(bytes.size(), tagSize);
    if (bytes.first(known) != header.first(known))
        return false;
    return bytes.size() <= tagSize || bytes[tagSize] == version;
}

} // namespace

QByteArray encodeStartRequest(const StartRequest &request)
{
    QByteArray bytes(requestTag, tagSize);
    bytes.append(version);
    appendField(bytes, request.file);
    appendField(bytes, request.activationToken);
    return bytes;
}

DecodedStartRequest decodeStartRequest(QByteArrayView bytes)
{
    using Status = DecodedStartRequest::Status;
    if (!headerMatches(bytes))
        return {Status::Invalid, {}};
    FieldReader reader{bytes};
    const std::optional<QString> file = reader.next();
    if (!file)
        return {reader.failure, {}};
    if (!file->isEmpty() && (file->contains(QChar(0)) || !QDir::isAbsolutePath(*file)))
        return {Status::Invalid, {}};
    const std::optional<QString> token = reader.next();
    if (!token)
        return {reader.failure, {}};
    return {Status::Complete, {*file, *token}};
}

QByteArray startRequestReceipt()
{
    return QByteArrayLiteral("PXOK");
}

} // namespace pixmora
