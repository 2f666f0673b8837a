// Writer of [MS-NRBF] binary messages, one record at a time.
//
// The caller lays out the message: the header, libraries before the classes that name them, each
// class record followed at once by its member values in member order (raw for Primitive members,
// a record for every other member), and MessageEnd last. The writer checks none of that order;
// ids are the caller's too (unique, and the header's root id must name an object). What it
// guarantees is the byte layout of each record.
#pragma once

#include "engine/storage/NrbfTypes.h"
#include "engine/storage/NrbfValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace starlane {

class NrbfWriter {
public:
    /// One member of a class record with member types.
    struct MemberInfo {
        std::string_view name;
        NrbfBinaryType type = NrbfBinaryType::Object;
        /// For Primitive and PrimitiveArray members.
        NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;
        /// For SystemClass and Class members.
        std::string_view className = {};
        /// For Class members.
        std::int32_t libraryId = 0;
    };

    /// SerializationHeaderRecord, version 1.0; first record of every message.
    void Header(std::int32_t rootId);
    /// BinaryLibrary: a library that later class records name by id.
    void Library(std::int32_t libraryId, std::string_view name);
    /// ClassWithMembersAndTypes; the member values must follow.
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view className, std::span<const MemberInfo> members,
                                  std::int32_t libraryId);
    /// SystemClassWithMembersAndTypes; the member values must follow.
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view className,
                                        std::span<const MemberInfo> members);
    /// ClassWithId: another object of the class written with id `metadataId`; its values follow.
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    /// BinaryObjectString.
    void ObjectString(std::int32_t id, std::string_view text);
    /// MemberReference to an object written before or after.
    void MemberReference(std::int32_t id);
    /// ObjectNull.
    void ObjectNull();
    /// `count` (1 or more) null array elements in the shortest form: ObjectNull for one,
    /// ObjectNullMultiple256 up to 255, ObjectNullMultiple above.
    void NullRun(std::int32_t count);
    /// ArraySingleString header; `length` element records (or null runs) must follow.
    void ArraySingleString(std::int32_t id, std::int32_t length);
    /// ArraySingleObject header; `length` element records (or null runs) must follow.
    void ArraySingleObject(std::int32_t id, std::int32_t length);
    /// ArraySinglePrimitive header; `length` raw values of `type` must follow (Primitive()).
    void ArraySinglePrimitive(std::int32_t id, std::int32_t length, NrbfPrimitiveType type);
    /// MemberPrimitiveTyped: a primitive boxed in an Object member or element.
    void MemberPrimitiveTyped(const NrbfValue& value);
    /// MessageEnd; last record.
    void MessageEnd();

    /// A raw Int32 value (of a Primitive Int32 member).
    void Int32(std::int32_t value);
    /// A raw Boolean value (of a Primitive Boolean member).
    void Boolean(bool value);
    /// A raw value of any primitive type; `value` must be a primitive (assert).
    void Primitive(const NrbfValue& value);

    /// The bytes written so far.
    const std::string& Bytes() const { return out; }
    /// Hands over the bytes and leaves the writer empty.
    std::string TakeBytes() { return std::move(out); }

private:
    template <typename T>
    void RawValue(T value);
    void Code(NrbfRecordType type);
    void Lps(std::string_view text);
    void ClassInfo(std::int32_t id, std::string_view className, std::span<const MemberInfo> members);
    void MemberTypeInfo(std::span<const MemberInfo> members);

    std::string out;
};

}  // namespace starlane
