/*
 * Turns the two kinds of tag in an NRBF message, primitive types and record types, into fixed
 * English names for text such as error messages. Each function is a plain switch from enumerator
 * to string literal, independent of the other, with no shared state and no required call order.
 * The returned views point at literals, which live as long as the program, so callers may keep
 * them without copying.
 */
#include "engine/storage/NrbfTypes.h"

namespace starlane {

// Matches on the enumerators and not on their numbers, so renumbering the enum leaves the names
// correct, while a new enumerator needs its own case here.
std::string_view PrimitiveTypeName(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::None:
            return "None";
        case NrbfPrimitiveType::Boolean:
            return "Boolean";
        case NrbfPrimitiveType::Byte:
            return "Byte";
        case NrbfPrimitiveType::Char:
            return "Char";
        case NrbfPrimitiveType::Decimal:
            return "Decimal";
        case NrbfPrimitiveType::Double:
            return "Double";
        case NrbfPrimitiveType::Int16:
            return "Int16";
        case NrbfPrimitiveType::Int32:
            return "Int32";
        case NrbfPrimitiveType::Int64:
            return "Int64";
        case NrbfPrimitiveType::SByte:
            return "SByte";
        case NrbfPrimitiveType::Single:
            return "Single";
        case NrbfPrimitiveType::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitiveType::DateTime:
            return "DateTime";
        case NrbfPrimitiveType::UInt16:
            return "UInt16";
        case NrbfPrimitiveType::UInt32:
            return "UInt32";
        case NrbfPrimitiveType::UInt64:
            return "UInt64";
        case NrbfPrimitiveType::Null:
            return "Null";
        case NrbfPrimitiveType::String:
            return "String";
    }
    // Reached when the value matches no case, for instance a number cast to the enum without a
    // matching enumerator. The result is still printable, but different unmatched values all give
    // the same "?", so a caller that needs the number must print it separately.
    return "?";
}

// Works like PrimitiveTypeName, for the tag that says which record it is. MethodCall and
// MethodReturn have names too, although the reader refuses those messages, so a refusal can still
// be worded by name.
std::string_view RecordTypeName(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case NrbfRecordType::ClassWithId:
            return "ClassWithId";
        case NrbfRecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case NrbfRecordType::ClassWithMembers:
            return "ClassWithMembers";
        case NrbfRecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case NrbfRecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case NrbfRecordType::BinaryObjectString:
            return "BinaryObjectString";
        case NrbfRecordType::BinaryArray:
            return "BinaryArray";
        case NrbfRecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case NrbfRecordType::MemberReference:
            return "MemberReference";
        case NrbfRecordType::ObjectNull:
            return "ObjectNull";
        case NrbfRecordType::MessageEnd:
            return "MessageEnd";
        case NrbfRecordType::BinaryLibrary:
            return "BinaryLibrary";
        case NrbfRecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case NrbfRecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case NrbfRecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case NrbfRecordType::ArraySingleObject:
            return "ArraySingleObject";
        case NrbfRecordType::ArraySingleString:
            return "ArraySingleString";
        case NrbfRecordType::MethodCall:
            return "MethodCall";
        case NrbfRecordType::MethodReturn:
            return "MethodReturn";
    }
    // Sits after the switch and not in a default label, so compilers that check enum switches can
    // still warn when an enumerator has no case.
    return "?";
}

}  // namespace starlane
