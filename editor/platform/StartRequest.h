#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pixmora {

// What a later start of the editor asks the one already running on its program folder: open a
// file, or only come to the front when `file` is empty.
struct StartRequest
{
    QString file;            // absolute, or empty
    QString activationToken; // the desktop's token for raising a window (Wayland), or empty

    friend bool operator==(const StartRequest &, const StartRequest &) = default;
};

// The bytes of a request on the local socket: a tag and version, then each field as a 32-bit
// little-endian length and that many bytes of UTF-8. The running editor answers with
// startRequestReceipt() once it has the whole request.
QByteArray encodeStartRequest(const StartRequest &request);

struct DecodedStartRequest
{
    enum class Status {
        Incomplete, // a prefix of a valid request: wait for more bytes
        Invalid,    // no request can start like this
        Complete,
    };
    Status status = Status::Incomplete;
    StartRequest request; // when Complete
};

// Reads a request from the start of `bytes` (what follows it is ignored). Refused: another tag
// or version, a field longer than maxStartRequestField, text that is not UTF-8, a file name
// holding a NUL or not absolute.
DecodedStartRequest decodeStartRequest(QByteArrayView bytes);

inline constexpr qsizetype maxStartRequestField = 64 * 1024;

QByteArray startRequestReceipt();

} // namespace pixmora
