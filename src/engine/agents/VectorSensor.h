// The floats an agent observes at one decision, appended in order by its observation hook.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace starlane {

class VectorSensor {
public:
    /// Appends one float.
    void AddObservation(float value) { values.push_back(value); }
    /// Appends x, y, z.
    void AddObservation(const Vec3& value) {
        values.push_back(value.x);
        values.push_back(value.y);
        values.push_back(value.z);
    }
    /// Appends every float of `more`, in order.
    void AddObservations(std::span<const float> more) { values.insert(values.end(), more.begin(), more.end()); }

    /// What was appended since the last Clear.
    std::span<const float> Values() const { return values; }
    int Size() const { return static_cast<int>(values.size()); }
    /// Empties the sensor (the academy does this before each observation hook).
    void Clear() { values.clear(); }
    /// Pads with zeros or cuts to `size` floats.
    void Resize(int size) { values.resize(static_cast<std::size_t>(size), 0.0f); }

private:
    std::vector<float> values;
};

}  // namespace starlane
