#include "FileStore.h"

namespace tessaro {

void appendStoreHeader(Bytes &out, const StoreUids &uids)
{
    appendU32(out, uids.uid1);
    appendU32(out, uids.uid2);
    appendU32(out, uids.uid3);
    appendU32(out, uidChecksum(uids.uid1, uids.uid2, uids.uid3));
}

StoreUids readStoreHeader(ByteSpan file, bool (*accept)(const StoreUids &))
{
    if (file.size() < kFirstStreamOffset)
        fail(ErrorCode::Truncated, Term::Header, 0);
    const StoreUids uids{readU32(file, 0), readU32(file, 4), readU32(file, 8)};
    if (!accept(uids))
        fail(ErrorCode::BadUid, Term::Identifiers, 0);
    if (readU32(file, 12) != uidChecksum(uids.uid1, uids.uid2, uids.uid3))
        fail(ErrorCode::BadChecksum, Term::Checksum, 12);
    return uids;
}

std::uint32_t readCardinality(Cursor &cursor, const Field &field)
{
    const std::size_t at = cursor.pos();
    const std::uint8_t first = cursor.u8(field);
    if ((first & 1) == 0)
        return first >> 1;
    if ((first & 2) == 0) {
        const std::uint8_t second = cursor.u8(field);
        return static_cast<std::uint32_t>(first | (second << 8)) >> 2;
    }
    if ((first & 4) == 0) {
        std::uint32_t value = first;
        for (int shift = 8; shift < 32; shift += 8)
            value |= static_cast<std::uint32_t>(cursor.u8(field)) << shift;
        return value >> 3;
    }
    fail(ErrorCode::BadCardinality, field, at);
}

void appendCardinality(Bytes &out, std::uint32_t count)
{
    if (count <= 127) {
        out.push_back(static_cast<std::uint8_t>(count << 1));
    } else if (count <= 16383) {
        appendU16(out, static_cast<std::uint16_t>((count << 2) | 1));
    } else {
        appendU32(out, (count << 3) | 3);
    }
}

} // namespace tessaro
