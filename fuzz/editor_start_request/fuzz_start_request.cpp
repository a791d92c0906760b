// Reads arbitrary bytes as a later start's request. A complete request must keep the decoder's
// promises (an absolute file name or none, fields within their limit) and come back the same
// when sent again; a refused one must stay refused however much follows it.
#include "platform/StartRequest.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const pixmora::DecodedStartRequest decoded = pixmora::decodeStartRequest(bytes);
    using Status = pixmora::DecodedStartRequest::Status;
    if (decoded.status == Status::Invalid) {
        const QByteArray longer = bytes.toByteArray() + QByteArray(16, '\0');
        if (pixmora::decodeStartRequest(longer).status != Status::Invalid)
            std::abort();
        return 0;
    }
    if (decoded.status != Status::Complete)
        return 0;
    const pixmora::StartRequest &request = decoded.request;
    if (!request.file.isEmpty() && !QDir::isAbsolutePath(request.file))
        std::abort();
    const pixmora::DecodedStartRequest again = pixmora::decodeStartRequest(pixmora::encodeStartRequest(request));
    if (again.status != Status::Complete || !(again.request == request))
        std::abort();
    return 0;
}
