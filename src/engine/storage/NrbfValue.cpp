/*
 * Builds single message values and reads them back. The factories set the kind together with the
 * type and storage, or the object pointer. The accessors test what was set and return nothing on a
 * mismatch, so a float is never read as an integer nor a number as text.
 */
#include "engine/storage/NrbfValue.h"

#include "engine/storage/NrbfObject.h"

#include <limits>

namespace starlane {

// Type and storage are not compared here; an Int32 given text shows up later as an AsInt32() that
// returns nullopt. Type Null gives a null value whose PrimitiveType() still reports Null, not
// None.
NrbfValue NrbfValue::MakePrimitive(NrbfPrimitiveType type, Scalar scalar) {
    NrbfValue value;
    value.kind = type == NrbfPrimitiveType::Null ? Kind::Null : Kind::Primitive;
    value.primitiveType = type;
    value.scalar = std::move(scalar);
    return value;
}

NrbfValue NrbfValue::MakeObject(const NrbfObject* object) {
    NrbfValue value;
    if (object == nullptr) return value;
    value.kind = Kind::Object;
    value.object = object;
    return value;
}

std::optional<bool> NrbfValue::AsBool() const {
    if (primitiveType != NrbfPrimitiveType::Boolean) return std::nullopt;
    if (const bool* b = std::get_if<bool>(&scalar)) return *b;
    return std::nullopt;
}

std::optional<std::int32_t> NrbfValue::AsInt32() const {
    if (primitiveType != NrbfPrimitiveType::Int32) return std::nullopt;
    const std::int64_t* v = std::get_if<std::int64_t>(&scalar);
    if (v == nullptr || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int64_t> NrbfValue::AsInteger() const {
    // TimeSpan shares int64 storage and DateTime shares uint64 storage with the integers, so
    // without this test on the type a time would pass for a count.
    switch (primitiveType) {
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt16:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::UInt64:
            break;
        default:
            return std::nullopt;
    }
    if (const std::int64_t* s = std::get_if<std::int64_t>(&scalar)) return *s;
    if (const std::uint64_t* u = std::get_if<std::uint64_t>(&scalar)) {
        // A UInt64 above 9223372036854775807 gives nullopt instead of wrapping to a negative
        // number.
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(*u);
        }
    }
    return std::nullopt;
}

std::optional<double> NrbfValue::AsFloat() const {
    if (primitiveType != NrbfPrimitiveType::Single && primitiveType != NrbfPrimitiveType::Double) {
        return std::nullopt;
    }
    if (const double* d = std::get_if<double>(&scalar)) return *d;
    return std::nullopt;
}

// The pointer leads into the object's text or into this value's own storage, so for a primitive it
// is valid only as long as this very value.
const std::string* NrbfValue::AsString() const {
    if (object != nullptr) return object->IsString() ? &object->text : nullptr;
    return std::get_if<std::string>(&scalar);
}

}  // namespace starlane
