/*
 * Appends message records to one growing byte string. Each public record method writes its code
 * byte first and then its fields in a fixed order, using shared helpers for raw numbers,
 * length-prefixed text and class descriptions. Nothing already written is revisited, so counts and
 * ids must be known when a record starts. Int32(), Boolean() and Primitive() write bare values
 * without a code; a reader can place them only through the class or array record before them.
 */
#include "engine/storage/NrbfWriter.h"

#include <cassert>
#include <cstring>
#include <limits>

namespace starlane {

// The width of T decides how many bytes go out, which is why callers cast or spell out
// std::int32_t. Int32 258 becomes 02 01 00 00.
template <typename T>
void NrbfWriter::RawValue(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));  // the format and our targets are little-endian
    out.append(raw, sizeof(T));
}

void NrbfWriter::Code(NrbfRecordType type) { out.push_back(static_cast<char>(type)); }

// Writes the length in bytes, not characters, as 7-bit groups with the lowest first; the top bit
// of a group says that another follows. For 300 bytes the first group is 300 & 0x7F = 0x2C, and
// 300 >> 7 = 2 remains, so the prefix is AC 02.
void NrbfWriter::Lps(std::string_view text) {
    assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
           "strings of a message are limited to 2^31-1 bytes; split the data");
    std::size_t length = text.size();
    // The loop body runs at least once, so empty text still gets its single zero length byte.
    do {
        std::uint8_t group = length & 0x7Fu;
        length >>= 7;
        if (length != 0) group |= 0x80u;
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    out.append(text);
}

void NrbfWriter::Header(std::int32_t rootId) {
    Code(NrbfRecordType::SerializedStreamHeader);
    RawValue(rootId);
    // The fixed fields are the header id -1, then major version 1 and minor version 0.
    RawValue(std::int32_t{-1});
    RawValue(std::int32_t{1});
    RawValue(std::int32_t{0});
}

void NrbfWriter::Library(std::int32_t libraryId, std::string_view name) {
    Code(NrbfRecordType::BinaryLibrary);
    RawValue(libraryId);
    Lps(name);
}

// The part shared by both class records. The order of names set here is also the order of the type
// bytes and of the values the caller writes next.
void NrbfWriter::ClassInfo(std::int32_t id, std::string_view className, std::span<const MemberInfo> members) {
    RawValue(id);
    Lps(className);
    RawValue(static_cast<std::int32_t>(members.size()));
    for (const MemberInfo& member : members) Lps(member.name);
}

// Two passes are needed because the type bytes of all members come first and the additional
// information follows as a block. A Primitive Int32 member followed by a String member gives 00 01
// and then 08, not 00 08 01.
void NrbfWriter::MemberTypeInfo(std::span<const MemberInfo> members) {
    for (const MemberInfo& member : members) out.push_back(static_cast<char>(member.type));
    for (const MemberInfo& member : members) {
        switch (member.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                assert(member.primitiveType != NrbfPrimitiveType::None && "give Primitive members a primitive type");
                out.push_back(static_cast<char>(member.primitiveType));
                break;
            case NrbfBinaryType::SystemClass:
                Lps(member.className);
                break;
            case NrbfBinaryType::Class:
                Lps(member.className);
                RawValue(member.libraryId);
                break;
            // String, Object, ObjectArray and StringArray carry no additional information, so they
            // add nothing to the second block.
            default:
                break;
        }
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                          std::span<const MemberInfo> members, std::int32_t libraryId) {
    Code(NrbfRecordType::ClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypeInfo(members);
    // The library id comes after the member types. It is the only field by which this record
    // differs in layout from the system class record.
    RawValue(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                                std::span<const MemberInfo> members) {
    Code(NrbfRecordType::SystemClassWithMembersAndTypes);
    ClassInfo(id, className, members);
    MemberTypeInfo(members);
}

// No names or types are repeated: the reader takes them from the class record with metadataId. The
// values that follow must therefore match that record's members in number, order and type.
void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Code(NrbfRecordType::ClassWithId);
    RawValue(id);
    RawValue(metadataId);
}

void NrbfWriter::ObjectString(std::int32_t id, std::string_view text) {
    Code(NrbfRecordType::BinaryObjectString);
    RawValue(id);
    Lps(text);
}

void NrbfWriter::MemberReference(std::int32_t id) {
    Code(NrbfRecordType::MemberReference);
    RawValue(id);
}

void NrbfWriter::ObjectNull() { Code(NrbfRecordType::ObjectNull); }

// A run counts with its full length towards the array: an array of 300 with one leading string is
// completed by NullRun(299). The short form holds its count in one byte, so 255 takes two bytes in
// all, while 256 needs the Int32 form with five.
void NrbfWriter::NullRun(std::int32_t count) {
    assert(count >= 1 && "a null run covers at least one element");
    if (count == 1) {
        ObjectNull();
    } else if (count <= 255) {
        Code(NrbfRecordType::ObjectNullMultiple256);
        out.push_back(static_cast<char>(count));
    } else {
        Code(NrbfRecordType::ObjectNullMultiple);
        RawValue(count);
    }
}

void NrbfWriter::ArraySingleString(std::int32_t id, std::int32_t length) {
    Code(NrbfRecordType::ArraySingleString);
    RawValue(id);
    RawValue(length);
}

void NrbfWriter::ArraySingleObject(std::int32_t id, std::int32_t length) {
    Code(NrbfRecordType::ArraySingleObject);
    RawValue(id);
    RawValue(length);
}

// The element type is stated once here, so the elements follow as bare values. In an object array
// each primitive needs its own type byte through MemberPrimitiveTyped().
void NrbfWriter::ArraySinglePrimitive(std::int32_t id, std::int32_t length, NrbfPrimitiveType type) {
    Code(NrbfRecordType::ArraySinglePrimitive);
    RawValue(id);
    RawValue(length);
    out.push_back(static_cast<char>(type));
}

void NrbfWriter::MemberPrimitiveTyped(const NrbfValue& value) {
    assert(value.IsPrimitive() && value.PrimitiveType() != NrbfPrimitiveType::String &&
           "MemberPrimitiveTyped boxes a primitive other than String; write strings as ObjectString");
    Code(NrbfRecordType::MemberPrimitiveTyped);
    // The type byte must precede the value because an Object member or element does not tell the
    // reader which primitive to expect.
    out.push_back(static_cast<char>(value.PrimitiveType()));
    Primitive(value);
}

void NrbfWriter::MessageEnd() { Code(NrbfRecordType::MessageEnd); }

void NrbfWriter::Int32(std::int32_t value) { RawValue(value); }

void NrbfWriter::Boolean(bool value) { out.push_back(value ? '\1' : '\0'); }

// The primitive type picks the width on the wire, and the scalar supplies the value from its wider
// storage: an Int16 held as int64 goes out as two bytes. For the fixed-width numbers, storage of
// the wrong alternative is written as zero in the right width, so the bytes after it keep their
// positions.
void NrbfWriter::Primitive(const NrbfValue& value) {
    assert(value.IsPrimitive() && "Primitive() writes primitive values only");
    const NrbfValue::Scalar& scalar = value.GetScalar();
    const std::int64_t* s = std::get_if<std::int64_t>(&scalar);
    const std::uint64_t* u = std::get_if<std::uint64_t>(&scalar);
    const double* d = std::get_if<double>(&scalar);
    const std::string* text = std::get_if<std::string>(&scalar);
    switch (value.PrimitiveType()) {
        case NrbfPrimitiveType::Boolean:
            Boolean(value.AsBool().value_or(false));
            break;
        case NrbfPrimitiveType::Byte:
            RawValue(static_cast<std::uint8_t>(u ? *u : 0));
            break;
        case NrbfPrimitiveType::SByte:
            RawValue(static_cast<std::int8_t>(s ? *s : 0));
            break;
        case NrbfPrimitiveType::Int16:
            RawValue(static_cast<std::int16_t>(s ? *s : 0));
            break;
        case NrbfPrimitiveType::Int32:
            RawValue(static_cast<std::int32_t>(s ? *s : 0));
            break;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::TimeSpan:
            RawValue(s ? *s : std::int64_t{0});
            break;
        case NrbfPrimitiveType::UInt16:
            RawValue(static_cast<std::uint16_t>(u ? *u : 0));
            break;
        case NrbfPrimitiveType::UInt32:
            RawValue(static_cast<std::uint32_t>(u ? *u : 0));
            break;
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::DateTime:
            RawValue(u ? *u : std::uint64_t{0});
            break;
        case NrbfPrimitiveType::Single:
            RawValue(static_cast<float>(d ? *d : 0.0));
            break;
        case NrbfPrimitiveType::Double:
            RawValue(d ? *d : 0.0);
            break;
        case NrbfPrimitiveType::Char:
            assert(text && !text->empty() && "a Char value holds one UTF-8 character");
            // A Char has no length prefix; its UTF-8 lead byte tells the reader how many bytes
            // belong to it.
            if (text) out.append(*text);
            break;
        case NrbfPrimitiveType::Decimal:
        case NrbfPrimitiveType::String:
            // Decimal travels as length-prefixed text, just like String, so no digits are lost to
            // a binary conversion.
            Lps(text ? *text : std::string());
            break;
        default:
            break;
    }
}

}  // namespace starlane
