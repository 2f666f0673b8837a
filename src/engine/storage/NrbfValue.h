// One value of a binary message: null, a primitive, or an object of the message.
//
// Values are small and copyable; an object value points into the NrbfMessage that owns the
// object, so it is valid only while that message lives. The typed accessors return nothing
// (nullopt or nullptr) when the value is of another type: callers test instead of assuming.
#pragma once

#include "engine/storage/NrbfTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace starlane {

class NrbfObject;

class NrbfValue {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    /// Storage of a primitive: bool; signed integers and TimeSpan as int64; unsigned integers and
    /// DateTime (raw 64 bits) as uint64; Single and Double as double; Char, Decimal, String as text.
    using Scalar = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string>;

    /// A null value.
    NrbfValue() = default;
    /// A primitive of the given type; `scalar` must hold the storage the Scalar comment names.
    static NrbfValue MakePrimitive(NrbfPrimitiveType type, Scalar scalar);
    static NrbfValue MakeBool(bool value) { return MakePrimitive(NrbfPrimitiveType::Boolean, value); }
    static NrbfValue MakeInt32(std::int32_t value) {
        return MakePrimitive(NrbfPrimitiveType::Int32, std::int64_t{value});
    }
    /// A value that stands for an object of a message.
    static NrbfValue MakeObject(const NrbfObject* object);

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive() const { return kind == Kind::Primitive; }
    bool IsObject() const { return kind == Kind::Object; }
    /// Primitive type of a primitive value, None otherwise.
    NrbfPrimitiveType PrimitiveType() const { return primitiveType; }
    /// Raw storage of a primitive value (monostate for null and objects).
    const Scalar& GetScalar() const { return scalar; }

    /// The value of a Boolean primitive.
    std::optional<bool> AsBool() const;
    /// The value of an Int32 primitive (no conversion from other widths).
    std::optional<std::int32_t> AsInt32() const;
    /// Any integer primitive (Byte to UInt64) whose value fits in int64.
    std::optional<std::int64_t> AsInteger() const;
    /// A Single or Double primitive.
    std::optional<double> AsFloat() const;
    /// The object this value stands for, nullptr for null and primitives.
    const NrbfObject* AsObject() const { return object; }
    /// The text of a string object or of a String, Char or Decimal primitive; nullptr otherwise.
    const std::string* AsString() const;

    /// Byte offset of the record or raw value this was read from (0 for values made in code).
    std::size_t Offset() const { return offset; }

private:
    friend class NrbfReaderParser;

    Kind kind = Kind::Null;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;
    Scalar scalar;
    const NrbfObject* object = nullptr;
    // A MemberReference not yet resolved; the reader resolves every one before it returns.
    std::optional<std::int32_t> referenceId;
    std::size_t offset = 0;
};

}  // namespace starlane
