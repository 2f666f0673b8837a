/*
 * Draws a RenderQueue with OpenGL ES 3: it culls against the view frustum, groups meshes into
 * instanced batches, then draws opaque meshes, sky, see-through meshes, trails and billboards in
 * that order. Programs, vertex layouts and stream buffers are made once at creation, while each
 * frame's vertex data is gathered in reused CPU arrays and streamed to the GPU. Meshes live in
 * reusable slots, and a handle's generation tells a slot's current mesh from earlier ones. The GL
 * context must be current for every call that draws, creates or destroys. Render resets the
 * statistics and DrawOverlay adds to them, so the overlay is drawn second.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <numeric>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/ShaderProgram.h"

namespace starlane {

namespace {

// Per-instance floats: model matrix (16), colour (4), shading (2) and padding to 16-byte rows.
constexpr int InstanceFloats = 24;
// 24 floats of 4 bytes make 96 bytes per instance.
constexpr GLsizei InstanceStride = InstanceFloats * sizeof(float);
// These must match the layout locations in MeshVertex. The matrix takes four of them, 4 to 7, one
// per column.
constexpr GLuint InstanceModelLocation = 4;
constexpr GLuint InstanceColourLocation = 8;
constexpr GLuint InstanceShadingLocation = 9;
// Trail and overlay vertices: position (3) and colour (4).
constexpr int ColouredFloats = 7;

// GL takes buffer offsets as pointers.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}  // NOLINT(performance-no-int-to-ptr)

GLuint Link(const char* vertexSource, const char* fragmentSource, Log& log) {
    return ShaderProgram::Build(vertexSource, fragmentSource, "render", log);
}

// Yields -1 for a name the linked program does not use, and glUniform calls silently ignore that
// location.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Sets depth writing along with blending. See-through surfaces are still hidden by nearer opaque
// ones, but write no depth themselves, so they cannot hide something blended later. Depth writes
// stay off after a see-through call, and a depth clear does nothing until they are turned on
// again.
void SetBlend(BlendMode blend) {
    if (blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (blend == BlendMode::Additive) {
        // Adds colour weighted by source alpha and leaves the target's own alpha untouched.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has its own factors so that coverage adds up properly: 0.5 drawn over an opaque
        // 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// The box around a trail's points, grown by the widest half-width: the ribbon stays inside it
// whichever way it turns to the camera.
Bounds TrailBounds(const std::vector<TrailVertexInput>& points, const TrailSpan& span) {
    // Needs at least one point in the span; RenderQueue::AddTrail queues no trail with fewer than
    // two.
    glm::vec3 low = points[span.first].position;
    glm::vec3 high = low;
    float halfWidth = 0.0f;
    for (std::size_t i = span.first; i < span.first + span.count; ++i) {
        low = glm::min(low, points[i].position);
        high = glm::max(high, points[i].position);
        halfWidth = std::max(halfWidth, std::abs(points[i].width) * 0.5f);
    }
    return Bounds::FromMinMax(low - glm::vec3(halfWidth), high + glm::vec3(halfWidth));
}

// A billboard's corners lie at most this share of its edge length from its centre (half the
// diagonal of the square).
constexpr float BillboardReach = 0.70710678f;

}  // namespace

// Returns null when a shader fails to build or GL reports an error. The half-built renderer is
// then destroyed on the way out, which is why the destructor has to accept programs that are 0.
std::unique_ptr<Renderer> Renderer::Create(Log& log) {
    std::unique_ptr<Renderer> renderer(new Renderer(log));
    if (!renderer->Initialise()) return nullptr;
    return renderer;
}

Renderer::Renderer(Log& rendererLog) : log(rendererLog) {}

// Tries all four programs before checking any, so one failure does not keep the others from being
// built.
bool Renderer::Initialise() {
    meshProgram = Link(RenderShaders::MeshVertex, RenderShaders::MeshFragment, log);
    skyProgram = Link(RenderShaders::SkyVertex, RenderShaders::SkyFragment, log);
    billboardProgram = Link(RenderShaders::BillboardVertex, RenderShaders::BillboardFragment, log);
    colouredProgram = Link(RenderShaders::ColouredVertex, RenderShaders::ColouredFragment, log);
    if (meshProgram == 0 || skyProgram == 0 || billboardProgram == 0 || colouredProgram == 0) return false;

    glGenBuffers(1, &instanceBuffer);
    // Stays without attributes: SkyVertex works out its corners from gl_VertexID alone.
    glGenVertexArrays(1, &skyVertexArray);

    glGenVertexArrays(1, &billboardVertexArray);
    glGenBuffers(1, &billboardCornerBuffer);
    glGenBuffers(1, &billboardInstanceBuffer);
    glBindVertexArray(billboardVertexArray);
    // In triangle-strip order, from -1 to 1 rather than 0 to 1. The shader therefore scales by
    // half the size, and the fragment shader can use the corner as a distance from the centre.
    const float corners[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glBindBuffer(GL_ARRAY_BUFFER, billboardCornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), ByteOffset(0));
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstanceBuffer);
    // Attribute 1 reads four floats starting at position, so it takes in size as its w. This
    // relies on size following position directly in Billboard. A divisor of 1 moves both
    // attributes on once per billboard instead of once per corner.
    for (GLuint i = 1; i <= 2; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                              ByteOffset(i == 1 ? offsetof(Billboard, position) : offsetof(Billboard, colour)));
        glVertexAttribDivisor(i, 1);
    }

    glGenVertexArrays(1, &colouredVertexArray);
    glGenBuffers(1, &colouredBuffer);
    glBindVertexArray(colouredVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, colouredBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ColouredFloats * sizeof(float), ByteOffset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ColouredFloats * sizeof(float), ByteOffset(3 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Reports any GL error recorded since it was last read, so one left over from earlier calls
    // also makes creation fail.
    return glGetError() == GL_NO_ERROR;
}

Renderer::~Renderer() {
    for (GpuMesh& mesh : meshes) {
        // A dead slot's GL objects were already deleted by DestroyMesh.
        if (!mesh.live) continue;
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    const GLuint arrays[] = {skyVertexArray, billboardVertexArray, colouredVertexArray};
    glDeleteVertexArrays(3, arrays);
    const GLuint buffers[] = {instanceBuffer, billboardCornerBuffer, billboardInstanceBuffer, colouredBuffer};
    glDeleteBuffers(4, buffers);
    for (const GLuint program : {meshProgram, skyProgram, billboardProgram, colouredProgram}) {
        if (program != 0) glDeleteProgram(program);
    }
}

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    // A mesh with nothing to draw gets a default handle and takes no slot.
    if (data.indices.empty() || data.vertices.empty()) return {};
    std::uint32_t index = 0;
    if (!freeSlots.empty()) {
        // A reused slot keeps the generation DestroyMesh gave it. If slot 3 was freed at
        // generation 1, the new handle is {3, 2} and the old {3, 1} no longer matches.
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(meshes.size());
        meshes.emplace_back();
    }
    GpuMesh& mesh = meshes[index];
    mesh.live = true;
    mesh.indexCount = static_cast<int>(data.indices.size());
    // Kept in model space; BuildBatches transforms it by each item's matrix for culling.
    mesh.bounds = Bounds::FromMinMax(data.BoundsMin(), data.BoundsMax());
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, glow)));
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound. DrawBatches then gets the indices just by binding the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // The instance attributes live in the shared instance buffer; their offsets are set per draw.
    for (GLuint i = InstanceModelLocation; i <= InstanceShadingLocation; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return {index, mesh.generation};
}

// A stale or unset handle is ignored, so destroying a mesh twice does no harm to a newer mesh in
// the same slot.
void Renderer::DestroyMesh(MeshHandle handle) {
    if (Find(handle) == nullptr) return;
    GpuMesh& mesh = meshes[handle.index];
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    // Raising the generation cuts off every handle still held to this slot.
    mesh = GpuMesh{0, 0, 0, 0, Bounds{}, mesh.generation + 1, false};
    // A counter that wraps round skips 0 and starts again at 1.
    if (mesh.generation == 0) mesh.generation = 1;
    freeSlots.push_back(handle.index);
}

// Null for an unset handle, an index out of range, a dead slot or an older generation. The pointer
// leads into the mesh vector, so it must not be held across CreateMesh, which may move the
// elements.
const Renderer::GpuMesh* Renderer::Find(MeshHandle handle) const {
    if (!handle.IsSet() || handle.index >= meshes.size()) return nullptr;
    const GpuMesh& mesh = meshes[handle.index];
    return mesh.live && mesh.generation == handle.generation ? &mesh : nullptr;
}

bool Renderer::IsLive(MeshHandle handle) const { return Find(handle) != nullptr; }

int Renderer::MeshCount() const {
    return static_cast<int>(std::count_if(meshes.begin(), meshes.end(), [](const GpuMesh& m) { return m.live; }));
}

// Replaces a buffer's contents and leaves it bound to GL_ARRAY_BUFFER. The capacity belongs to
// that one buffer and must be passed with it each time.
void Renderer::UploadStream(std::uint32_t buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // At least doubling keeps slow growth from resizing every frame: from 1000 bytes, a need
        // of 1200 gives 2000 and a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Turns the queue into instance data and batches, in two runs: opaque items ordered for the sort's
// sake, then see-through items from far to near. The opaque batches come first and
// opaqueBatchCount marks the split, which lets Render draw the sky in between.
void Renderer::BuildBatches(const RenderQueue& queue, const CameraView& camera, const Frustum& frustum) {
    const std::vector<DrawItem>& items = queue.Items();
    instanceData.clear();
    batches.clear();
    order.clear();
    depths.assign(items.size(), 0.0f);

    const auto appendInstance = [&](const DrawItem& item) {
        const float* m = glm::value_ptr(item.model);
        instanceData.insert(instanceData.end(), m, m + 16);
        const glm::vec4 colour = item.material.FinalColour();
        instanceData.insert(instanceData.end(), {colour.x, colour.y, colour.z, colour.w});
        const bool emissive = item.material.shading == Shading::Emissive;
        // The first value switches the shader from lit to glowing colour and the second scales the
        // glow. Lit items pass 1 as the scale, so vertices with their own glow keep their plain
        // colour. The two zeros fill the row up to 24 floats.
        instanceData.insert(instanceData.end(),
                            {emissive ? 1.0f : 0.0f, emissive ? item.material.emission : 1.0f, 0.0f, 0.0f});
    };
    const auto appendRun = [&](std::size_t from, std::size_t to) {
        // Consecutive items of one mesh and blend become one instanced batch.
        for (std::size_t k = from; k < to; ++k) {
            const DrawItem& item = items[order[k]];
            const int instance = static_cast<int>(instanceData.size() / InstanceFloats);
            appendInstance(item);
            // Only neighbours merge, so the sorted order survives: meshes A, A, B, A give batches
            // of 2, 1 and 1. The first item of a run always opens a new batch, which keeps the two
            // runs apart.
            if (!batches.empty() && k > from && batches.back().meshIndex == item.mesh.index &&
                batches.back().blend == item.material.blend) {
                ++batches.back().instanceCount;
            } else {
                batches.push_back({item.mesh.index, item.material.blend, instance, 1});
            }
        }
    };

    seeThrough.clear();
    opaqueDraws.clear();
    const glm::vec3 forward = camera.Forward();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const GpuMesh* mesh = Find(items[i].mesh);
        if (mesh == nullptr) {
            ++stats.skippedItems;
            continue;
        }
        const Bounds world = mesh->bounds.Transformed(items[i].model);
        if (!frustum.Intersects(world)) {
            ++stats.culledItems;
            continue;
        }
        if (items[i].material.blend == BlendMode::Opaque) {
            // The depth test settles which opaque surface is seen, so these may be reordered
            // freely using mesh index and nearest depth.
            opaqueDraws.push_back({items[i].mesh.index, NearestDepth(world, camera.position, forward), i});
        } else {
            seeThrough.push_back(i);
        }
    }
    opaqueOrder.Sort(opaqueDraws);
    for (const OpaqueDraw& draw : opaqueDraws) order.push_back(draw.item);
    appendRun(0, order.size());
    // Must be read before the second appendRun adds the see-through batches.
    opaqueBatchCount = batches.size();

    const std::size_t opaqueCount = order.size();
    for (const std::uint32_t i : seeThrough) {
        // Depth along the view direction to the item's origin, not the straight distance; it is
        // negative behind the camera.
        depths[i] = glm::dot(glm::vec3(items[i].model[3]) - camera.position, forward);
        order.push_back(i);
    }
    // Blending needs the farther surface drawn first. Being stable, the sort leaves equal depths
    // in queue order: 5, 12, 5 becomes 12, then the first 5, then the second. The opaque part in
    // front is not touched.
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(opaqueCount), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depths[a] > depths[b]; });
    appendRun(opaqueCount, order.size());
}

// Draws batches [first, last). The mesh program must be in use with its uniforms set, and the
// frame's instance data must already be in instanceBuffer.
void Renderer::DrawBatches(std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
        const Batch& batch = batches[b];
        const GpuMesh& mesh = meshes[batch.meshIndex];
        SetBlend(batch.blend);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The draw call has no first-instance argument, so the attributes are pointed at the
        // batch's own data instead. A batch starting at instance 3 begins at byte 3 * 96 = 288,
        // and its third matrix column at 288 + 32 = 320.
        const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * InstanceStride;
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(InstanceModelLocation + column, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                                  ByteOffset(base + static_cast<std::size_t>(column) * 4 * sizeof(float)));
        }
        glVertexAttribPointer(InstanceColourLocation, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                              ByteOffset(base + 16 * sizeof(float)));
        glVertexAttribPointer(InstanceShadingLocation, 2, GL_FLOAT, GL_FALSE, InstanceStride,
                              ByteOffset(base + 20 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, ByteOffset(0), batch.instanceCount);
        ++stats.drawCalls;
        stats.instances += batch.instanceCount;
        stats.triangles += static_cast<long long>(mesh.indexCount / 3) * batch.instanceCount;
    }
}

// Fills the pixels no opaque item covered, so it has to run after the opaque batches.
void Renderer::DrawSky(const CameraView& camera, const SkyMaterial& sky, const RenderTarget& target) {
    glUseProgram(skyProgram);
    const float tanHalfY = std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
    const glm::mat3 rotation = glm::mat3_cast(camera.rotation);
    glUniformMatrix3fv(Uniform(skyProgram, "uCameraRotation"), 1, GL_FALSE, glm::value_ptr(rotation));
    // Half the view's extent at distance 1. A vertical field of 90 degrees gives 1 upwards and, at
    // an aspect of 1.5, 1.5 sideways.
    glUniform2f(Uniform(skyProgram, "uTanHalfFov"), tanHalfY * target.Aspect(), tanHalfY);
    glUniform3fv(Uniform(skyProgram, "uZenith"), 1, glm::value_ptr(sky.zenithColour));
    glUniform3fv(Uniform(skyProgram, "uHorizon"), 1, glm::value_ptr(sky.horizonColour));
    glUniform3fv(Uniform(skyProgram, "uNadir"), 1, glm::value_ptr(sky.nadirColour));
    glUniform3fv(Uniform(skyProgram, "uStarColour"), 1, glm::value_ptr(sky.starColour));
    glUniform1f(Uniform(skyProgram, "uStarDensity"), std::clamp(sky.starDensity, 0.0f, 1.0f));
    // At least one cell per cube face, so the star grid cannot collapse to nothing.
    glUniform1f(Uniform(skyProgram, "uStarCells"), std::max(sky.starCellsPerFace, 1.0f));
    glUniform1ui(Uniform(skyProgram, "uStarSeed"), sky.starSeed);
    // Only where the depth buffer is still clear: the sky costs what is left uncovered.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The triangle's corners run anticlockwise on screen, which counts as a back face under the
    // winding Render sets, so culling would remove the whole sky.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVertexArray);
    // One triangle with corners (-1, -1), (3, -1) and (-1, 3) in clip space covers the whole
    // screen with no seam across it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // The see-through meshes drawn next expect the usual depth test and culling again.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Builds camera-facing ribbons in world space on the CPU and draws them with at most one call per
// blend mode, alpha first. Trails are not sorted by depth; within a blend mode they keep their
// queue order.
void Renderer::DrawTrails(const RenderQueue& queue, const CameraView& camera, const glm::mat4& viewProjection,
                          const Frustum& frustum) {
    if (queue.Trails().empty()) return;
    const std::vector<TrailVertexInput>& points = queue.TrailPoints();
    glUseProgram(colouredProgram);
    glUniformMatrix4fv(Uniform(colouredProgram, "uTransform"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        colouredData.clear();
        for (const TrailSpan& span : queue.Trails()) {
            if (span.blend != blend) continue;
            if (!frustum.Intersects(TrailBounds(points, span))) {
                ++stats.culledTrails;
                continue;
            }
            glm::vec3 previousLeft(0.0f), previousRight(0.0f);
            glm::vec4 previousColour(0.0f);
            for (std::size_t i = 0; i < span.count; ++i) {
                const TrailVertexInput& p = points[span.first + i];
                // The direction at a point runs from its previous to its next neighbour, which
                // smooths the bends. Both indices are clamped, so the first and last points use
                // their single neighbour.
                const glm::vec3 before = points[span.first + (i == 0 ? 0 : i - 1)].position;
                const glm::vec3 after = points[span.first + std::min(i + 1, span.count - 1)].position;
                // The ribbon turns about its own line to face the camera.
                glm::vec3 side = glm::cross(after - before, camera.position - p.position);
                const float length = glm::length(side);
                // The cross product vanishes when neighbouring points coincide or the trail runs
                // straight towards the camera. The camera's right then gives a usable side instead
                // of a division by almost zero.
                side = length > 1e-6f ? side / length : camera.Right();
                const glm::vec3 left = p.position - side * (p.width * 0.5f);
                const glm::vec3 right = p.position + side * (p.width * 0.5f);
                if (i > 0) {
                    // Two triangles that start from the previous point's edge, so neighbouring
                    // segments share corners and leave no gap. A trail of 4 points makes 3
                    // segments and 18 vertices.
                    const glm::vec3 quad[6] = {previousLeft, previousRight, right, previousLeft, right, left};
                    const glm::vec4 colours[6] = {previousColour, previousColour, p.colour,
                                                  previousColour, p.colour,       p.colour};
                    for (int v = 0; v < 6; ++v) {
                        colouredData.insert(colouredData.end(), {quad[v].x, quad[v].y, quad[v].z, colours[v].x,
                                                                 colours[v].y, colours[v].z, colours[v].w});
                    }
                    ++stats.trailSegments;
                }
                previousLeft = left;
                previousRight = right;
                previousColour = p.colour;
            }
        }
        // Nothing of this blend mode is in view, so there is nothing to upload or draw.
        if (colouredData.empty()) continue;
        UploadStream(colouredBuffer, colouredData.data(), colouredData.size() * sizeof(float), colouredCapacity);
        SetBlend(blend);
        glBindVertexArray(colouredVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(colouredData.size() / ColouredFloats));
        ++stats.drawCalls;
    }
}

// Culls, optionally sorts, and draws one list of billboards in a single instanced call. Alpha
// blending depends on order and needs the sort; additive blending sums to the same colour in any
// order, so Render skips it there.
void Renderer::DrawBillboards(const std::vector<Billboard>& billboards, BlendMode blend, const CameraView& camera,
                              const glm::mat4& viewProjection, const Frustum& frustum, bool sortBackToFront) {
    if (billboards.empty()) return;
    shownBillboards.clear();
    for (const Billboard& billboard : billboards) {
        // The sphere reaches the corners, not just the edges: a billboard of size 2 is tested with
        // radius 1.41.
        if (frustum.IntersectsSphere(billboard.position, std::abs(billboard.size) * BillboardReach)) {
            shownBillboards.push_back(billboard);
        } else {
            ++stats.culledBillboards;
        }
    }
    if (shownBillboards.empty()) return;
    if (sortBackToFront) {
        const glm::vec3 eye = camera.position;
        const glm::vec3 forward = camera.Forward();
        std::sort(shownBillboards.begin(), shownBillboards.end(), [&](const Billboard& a, const Billboard& b) {
            return glm::dot(a.position - eye, forward) > glm::dot(b.position - eye, forward);
        });
    }
    glUseProgram(billboardProgram);
    glUniformMatrix4fv(Uniform(billboardProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(Uniform(billboardProgram, "uCameraRight"), 1, glm::value_ptr(camera.Right()));
    glUniform3fv(Uniform(billboardProgram, "uCameraUp"), 1, glm::value_ptr(camera.Up()));
    // The structs are uploaded as they lie in memory, so a change to Billboard must be matched by
    // the attribute setup in Initialise.
    UploadStream(billboardInstanceBuffer, shownBillboards.data(), shownBillboards.size() * sizeof(Billboard),
                 billboardCapacity);
    SetBlend(blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha);
    glBindVertexArray(billboardVertexArray);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shownBillboards.size()));
    ++stats.drawCalls;
    stats.billboards += static_cast<int>(shownBillboards.size());
}

// Sets the GL state it depends on instead of trusting what was left behind, then draws from solid
// to see-through. Each later stage relies on the depth and colour the earlier ones have written.
void Renderer::Render(const RenderQueue& queue, const CameraView& camera, const Environment& environment,
                      const RenderTarget& target) {
    assert(target.width > 0 && target.height > 0 && "Render into a target with a size; is the window minimised?");
    // Reset before the size check, so a frame that draws nothing also reports zeros.
    stats = RenderStats{};
    if (target.width <= 0 || target.height <= 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Depth writes must be on for the clear to reach the depth buffer.
    glDepthMask(GL_TRUE);
    // Clears obey the colour mask and the scissor box, so both are opened up before clearing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles have cross(b - a, c - a) outward; in a left-handed world that is clockwise on screen.
    glFrontFace(GL_CW);
    // With the sky on, every pixel gets either an opaque item or the sky, so only depth is cleared.
    if (environment.sky.enabled) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const glm::vec3 clear = environment.sky.horizonColour;
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const glm::mat4 viewProjection = camera.ProjectionMatrix(target.width, target.height) * camera.ViewMatrix();
    const Frustum frustum = Frustum::FromViewProjection(viewProjection);
    BuildBatches(queue, camera, frustum);
    if (!instanceData.empty()) {
        // One upload serves both DrawBatches calls, which read different ranges of it.
        UploadStream(instanceBuffer, instanceData.data(), instanceData.size() * sizeof(float), instanceCapacity);
    }

    glUseProgram(meshProgram);
    glUniformMatrix4fv(Uniform(meshProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The direction must not be zero, as normalising it would then give no valid vector.
    const glm::vec3 sun = glm::normalize(environment.sunDirection);
    glUniform3fv(Uniform(meshProgram, "uSunDirection"), 1, glm::value_ptr(sun));
    glUniform3fv(Uniform(meshProgram, "uSunColour"), 1, glm::value_ptr(environment.sunColour));
    glUniform3fv(Uniform(meshProgram, "uAmbientUp"), 1, glm::value_ptr(environment.ambientUpColour));
    glUniform3fv(Uniform(meshProgram, "uAmbientDown"), 1, glm::value_ptr(environment.ambientDownColour));
    DrawBatches(0, opaqueBatchCount);

    // Sits between the two mesh passes because see-through items write no depth: drawn any later,
    // the sky would paint over them, and they could not blend with it.
    if (environment.sky.enabled) DrawSky(camera, environment.sky, target);

    // DrawSky switched programs. The mesh uniforms set earlier are stored in the program and need
    // not be sent again.
    glUseProgram(meshProgram);
    DrawBatches(opaqueBatchCount, batches.size());

    // A ribbon's winding changes with the way it runs across the screen, so culling would drop
    // some of its segments.
    glDisable(GL_CULL_FACE);
    DrawTrails(queue, camera, viewProjection, frustum);
    DrawBillboards(queue.AlphaBillboards(), BlendMode::Alpha, camera, viewProjection, frustum, true);
    DrawBillboards(queue.AdditiveBillboards(), BlendMode::Additive, camera, viewProjection, frustum, false);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Finish() { glFinish(); }

// Draws pixel-space triangles over whatever the target already holds, without clearing. It shares
// the coloured program, CPU array and buffer with DrawTrails, whose data is already drawn by then.
void Renderer::DrawOverlay(const std::vector<OverlayVertex>& triangles, const RenderTarget& target) {
    if (triangles.size() < 3 || target.width <= 0 || target.height <= 0) return;
    colouredData.clear();
    for (const OverlayVertex& v : triangles) {
        colouredData.insert(colouredData.end(),
                            {v.position.x, v.position.y, 0.0f, v.colour.x, v.colour.y, v.colour.z, v.colour.w});
    }
    // Pixels from the top-left corner to clip space.
    const float w = static_cast<float>(target.width);
    const float h = static_cast<float>(target.height);
    // Scales pixels to a span of 2 and flips y. On a 1280 by 720 target, pixel (640, 180) maps to
    // x = 1 - 1 = 0 and y = -0.5 + 1 = 0.5.
    const glm::mat4 toClip(glm::vec4(2.0f / w, 0, 0, 0), glm::vec4(0, -2.0f / h, 0, 0), glm::vec4(0, 0, 1, 0),
                           glm::vec4(-1, 1, 0, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // The overlay has to show in front of the scene whatever depth the scene left behind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Alpha);
    glUseProgram(colouredProgram);
    glUniformMatrix4fv(Uniform(colouredProgram, "uTransform"), 1, GL_FALSE, glm::value_ptr(toClip));
    UploadStream(colouredBuffer, colouredData.data(), colouredData.size() * sizeof(float), colouredCapacity);
    glBindVertexArray(colouredVertexArray);
    // Drops vertices that do not complete a triangle: 7 vertices draw 6.
    const std::size_t vertexCount = triangles.size() - triangles.size() % 3;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
    ++stats.drawCalls;
    glBindVertexArray(0);
    // Later drawing gets depth testing and depth writes back, both of which were turned off above.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace starlane
