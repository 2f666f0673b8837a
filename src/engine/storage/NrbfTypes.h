// The codes of the [MS-NRBF] binary message format: record types, member types, primitive types.
//
// Values are the bytes on the wire, so a cast from a byte read off a file is only valid after
// IsKnown...() said yes.
#pragma once

#include <cstdint>
#include <string_view>

namespace starlane {

/// First byte of every record.
enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// Type of a class member or of an array's elements; some carry additional information.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,  // + primitive type byte
    String = 1,
    Object = 2,
    SystemClass = 3,  // + class name
    Class = 4,        // + class name, library id
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  // + primitive type byte
};

/// Type of a primitive value. Code 4 is unused by the format.
enum class NrbfPrimitiveType : std::uint8_t {
    None = 0,  // not a wire value: "no primitive type" in this code
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Kind of a BinaryArray record.
enum class NrbfArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Whether a byte read from a file is a record type code of the format.
constexpr bool IsKnownRecordType(std::uint8_t code) { return code <= 17 || code == 21 || code == 22; }
/// Whether a byte read from a file is a member type code.
constexpr bool IsKnownBinaryType(std::uint8_t code) { return code <= 7; }
/// Whether a byte read from a file is a primitive type code (1..18 without 4).
constexpr bool IsKnownPrimitiveType(std::uint8_t code) { return code >= 1 && code <= 18 && code != 4; }

/// Name of a primitive type for messages ("Int32"), "?" for codes outside the format.
std::string_view PrimitiveTypeName(NrbfPrimitiveType type);
/// Name of a record type for messages ("BinaryObjectString"), "?" for unknown codes.
std::string_view RecordTypeName(NrbfRecordType type);

}  // namespace starlane
