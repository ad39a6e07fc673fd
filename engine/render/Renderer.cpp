#include "engine/render/Renderer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// A draw waiting to be ordered: the item, its place in the order the renderers were met (which
// breaks every tie, so the order never depends on addresses) and the keys it is sorted by.
struct Pending {
    DrawItem item;
    int variant = 0;
    int seq = 0;
    // Set while sorting: the nearest item (and first met) of its program, its material and its batch.
    float programDepth = 0.0f, groupDepth = 0.0f, batchDepth = 0.0f;
    int programSeq = 0, groupSeq = 0, batchSeq = 0;
};

// A flat opaque rectangle in the world that hides whatever lies wholly behind it.
struct Occluder {
    const MeshRenderer* renderer = nullptr;
    Vector3 centre, normal, u, v;  // u and v: unit axes in its plane
    float halfU = 0.0f, halfV = 0.0f;
};

struct State {
    std::unique_ptr<RenderBackend> backend;
    int renderHook = 0;
    int captureHook = 0;
    RenderStats stats;
    std::vector<std::pair<int, Renderer::OverlayPass>> overlays;
    std::vector<std::pair<int, Renderer::OverlayPass>> runningOverlays;
    int nextOverlay = 1;
    Rect overlayViewport{0.0f, 0.0f, 0.0f, 0.0f};
    // Geometry made per camera for trails and particles, reused frame after frame.
    std::vector<std::shared_ptr<Mesh>> scratch;
    size_t scratchUsed = 0;
    std::shared_ptr<Material> effectMaterial;
    std::vector<std::string> captures;
    // Buffers kept between frames, so a frame allocates nothing once they have grown.
    std::vector<Camera*> cameras;
    std::vector<Camera*> lineCameras;
    std::vector<Pending> opaque, transparent;
    std::vector<Occluder> occluders;
    std::vector<DrawItem> batch;
    struct {
        std::vector<Vector3> points, vertices, normals;
        std::vector<float> ages;
        std::vector<Color> colors;
        std::vector<Vector2> uv;
        std::vector<int> triangles;
    } geometry;
};
State& S() {
    static State s;
    return s;
}

Mesh& NextScratch() {
    State& s = S();
    if (s.scratchUsed == s.scratch.size()) s.scratch.push_back(std::make_shared<Mesh>());
    return *s.scratch[s.scratchUsed++];
}

const Material& EffectMaterial(const std::shared_ptr<Material>& m) {
    if (m) return *m;
    State& s = S();
    if (!s.effectMaterial) s.effectMaterial = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    return *s.effectMaterial;
}

CameraView MakeView(const Camera& cam) {
    CameraView v;
    v.camera = &cam;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.viewport = cam.pixelRect();
    v.clear = cam.clearFlags;
    v.clearColor = cam.backgroundColor;
    v.target = cam.targetTexture.get();
    if (cam.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox)
        v.clearColor = RenderSettings::skybox->color();
    return v;
}

float SortDepth(const Camera& cam, const CameraView& v, const Vector3& world) {
    bool byPlane = cam.transparencySortMode == TransparencySortMode::Orthographic ||
                   (cam.transparencySortMode == TransparencySortMode::Default && cam.orthographic);
    if (byPlane) return (v.view * Vector4(world, 1.0f)).z;
    return math::Distance(cam.transform()->position(), world);
}

// A ribbon through the trail's points (and the object's current position), facing the camera.
bool BuildTrail(const TrailRenderer& trail, const Vector3& camPos, Mesh& out) {
    auto& g = S().geometry;
    auto& pts = g.points;
    auto& ages = g.ages;
    pts.clear();
    ages.clear();
    float now = Time::time();
    float life = std::max(trail.time, 1e-4f);
    for (auto& p : trail.points()) {
        pts.push_back(p.position);
        ages.push_back((now - p.time) / life);
    }
    Vector3 head = trail.transform()->position();
    if (trail.emitting && (pts.empty() || math::Distance(pts.back(), head) > 1e-4f)) {
        pts.push_back(head);
        ages.push_back(0.0f);
    }
    if (pts.size() < 2) return false;
    auto& v = g.vertices;
    auto& c = g.colors;
    auto& uv = g.uv;
    auto& t = g.triangles;
    v.clear();
    c.clear();
    uv.clear();
    t.clear();
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vector3 tangent = pts[std::min(i + 1, n - 1)] - pts[i == 0 ? 0 : i - 1];
        Vector3 side = math::Normalize(glm::cross(tangent, camPos - pts[i]));
        float half = trail.WidthAt(ages[i]) * 0.5f;
        v.push_back(pts[i] - side * half);
        v.push_back(pts[i] + side * half);
        Color col = trail.ColorAt(ages[i]);
        c.insert(c.end(), 2, col);
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        uv.emplace_back(u, 0.0f);
        uv.emplace_back(u, 1.0f);
        if (i + 1 < n) {
            int a = static_cast<int>(2 * i);
            t.insert(t.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    g.normals.assign(v.size(), math::Up());
    out.SwapGeometry(v, g.normals, uv, c, t);
    return true;
}

// One camera-facing quad per particle.
bool BuildParticles(const ParticleSystem& ps, const Camera& cam, Mesh& out) {
    if (ps.particles().empty()) return false;
    Quaternion camRot = cam.transform()->rotation();
    Vector3 right = camRot * math::Right(), up = camRot * math::Up();
    bool local = ps.simulationSpace == SimulationSpace::Local;
    Matrix4 model = ps.transform()->localToWorldMatrix();
    float scale = local ? ps.scale() : 1.0f;
    auto& g = S().geometry;
    auto& v = g.vertices;
    auto& c = g.colors;
    auto& uv = g.uv;
    auto& t = g.triangles;
    v.clear();
    c.clear();
    uv.clear();
    t.clear();
    for (auto& p : ps.particles()) {
        Vector3 centre = local ? Vector3(model * Vector4(p.position, 1.0f)) : p.position;
        float h = p.size * scale * 0.5f;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {centre + (-right - up) * h, centre + (right - up) * h, centre + (right + up) * h,
                           centre + (-right + up) * h});
        c.insert(c.end(), 4, p.color);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    g.normals.assign(v.size(), -(camRot * math::Forward()));
    out.SwapGeometry(v, g.normals, uv, c, t);
    return true;
}

// The mesh's local box under the model matrix, as a world box (centre and half sizes).
void WorldBox(const Bounds& local, const Matrix4& model, Vector3& centre, Vector3& half) {
    centre = Vector3(model * Vector4(local.center, 1.0f));
    const Vector3& e = local.extents;
    half =
        Vector3(std::fabs(model[0][0]) * e.x + std::fabs(model[1][0]) * e.y + std::fabs(model[2][0]) * e.z,
                std::fabs(model[0][1]) * e.x + std::fabs(model[1][1]) * e.y + std::fabs(model[2][1]) * e.z,
                std::fabs(model[0][2]) * e.x + std::fabs(model[1][2]) * e.y + std::fabs(model[2][2]) * e.z);
}

// The six planes of what a camera sees, from its view-projection matrix, normalised so a box can be
// tested by distances. A box entirely behind one plane cannot show.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = glm::length(Vector3(p[i]));
            planes[i] = len > 0.0f ? p[i] / len : Vector4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    bool Sees(const Vector3& centre, const Vector3& half) const {
        // A little slack, so rounding never drops a box that touches the edge of the view.
        constexpr float kSlack = 0.01f;
        for (const Vector4& pl : planes) {
            float reach = std::fabs(pl.x) * half.x + std::fabs(pl.y) * half.y + std::fabs(pl.z) * half.z;
            if (glm::dot(Vector3(pl), centre) + pl.w + reach < -kSlack) return false;
        }
        return true;
    }
};

// The rectangle a mesh covers, when it is one: flat along one axis of its bounds, its triangles
// filling the bounds' face exactly once.
bool MakeOccluder(const Mesh& mesh, const Matrix4& model, Occluder& out) {
    const Bounds& b = mesh.bounds();
    const Vector3& e = b.extents;
    int flat = 0;
    for (int i = 1; i < 3; ++i)
        if (e[i] < e[flat]) flat = i;
    const int i = (flat + 1) % 3, j = (flat + 2) % 3;
    if (e[flat] > 1e-4f * std::max(e[i], e[j]) || e[i] <= 0.0f || e[j] <= 0.0f) return false;
    double area = 0.0;
    const auto& v = mesh.vertices();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto& t = mesh.triangles(sub);
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            const Vector3& a = v[static_cast<size_t>(t[k])];
            area += 0.5 * glm::length(glm::cross(v[static_cast<size_t>(t[k + 1])] - a,
                                                 v[static_cast<size_t>(t[k + 2])] - a));
        }
    }
    const double rect = 4.0 * static_cast<double>(e[i]) * static_cast<double>(e[j]);
    if (std::fabs(area - rect) > 1e-3 * rect) return false;
    Vector3 axisI(0.0f), axisJ(0.0f);
    axisI[i] = e[i];
    axisJ[j] = e[j];
    const Vector3 u = Vector3(model * Vector4(axisI, 0.0f)), w = Vector3(model * Vector4(axisJ, 0.0f));
    out.centre = Vector3(model * Vector4(b.center, 1.0f));
    out.halfU = glm::length(u);
    out.halfV = glm::length(w);
    if (out.halfU <= 0.0f || out.halfV <= 0.0f) return false;
    out.u = u / out.halfU;
    out.v = w / out.halfV;
    out.normal = math::Normalize(glm::cross(out.u, out.v));
    // Sheared by its transform it would not be a rectangle any more.
    return std::fabs(glm::dot(out.u, out.v)) < 1e-3f && out.normal != Vector3(0.0f);
}

// Whether the rectangle hides the whole box from the camera: every corner lies beyond its plane
// and is seen through it.
bool Hides(const Occluder& o, const Camera& cam, const Vector3& centre, const Vector3& half) {
    constexpr float kMargin = 0.01f;
    const Vector3 eye = cam.transform()->position();
    const Vector3 forward = cam.transform()->forward();
    for (int c = 0; c < 8; ++c) {
        const Vector3 p =
            centre + Vector3(c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z);
        const float sp = glm::dot(p - o.centre, o.normal);
        Vector3 q;
        if (cam.orthographic) {
            // Seen along the camera's forward axis: beyond the plane means further along it.
            const float along = glm::dot(forward, o.normal);
            if (std::fabs(along) < 1e-6f || sp * along <= 0.0f || std::fabs(sp) < kMargin) return false;
            q = p - forward * (sp / along);
        } else {
            const float se = glm::dot(eye - o.centre, o.normal);
            if (sp * se >= 0.0f || std::fabs(sp) < kMargin || std::fabs(se) < kMargin) return false;
            q = eye + (p - eye) * (se / (se - sp));
        }
        const Vector3 d = q - o.centre;
        if (std::fabs(glm::dot(d, o.u)) > o.halfU - kMargin ||
            std::fabs(glm::dot(d, o.v)) > o.halfV - kMargin)
            return false;
    }
    return true;
}

bool Opaque(const std::vector<std::shared_ptr<Material>>& mats) {
    return std::all_of(mats.begin(), mats.end(), [](const auto& m) {
        return m && !m->transparent() && m->shader != ShaderKind::AlphaCutout;
    });
}

void Submit(const CameraView& view, const DrawItem* items, size_t count) {
    State& s = S();
    if (count == 1)
        s.backend->Draw(view, items[0]);
    else
        s.backend->DrawInstanced(view, items, count);
    ++s.stats.drawCalls;
    s.stats.triangles += static_cast<int>(count * (items[0].mesh->triangles(items[0].subMesh).size() / 3));
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material &&
           a.backFacesHidden == b.backFacesHidden && a.mirrored == b.mirrored;
}

// Submits runs of the same mesh, sub-mesh and material as one draw each.
void SubmitRuns(const CameraView& view, const std::vector<Pending>& list) {
    State& s = S();
    for (size_t i = 0; i < list.size();) {
        s.batch.clear();
        size_t j = i;
        while (j < list.size() && SameBatch(list[j].item, list[i].item)) s.batch.push_back(list[j++].item);
        Submit(view, s.batch.data(), s.batch.size());
        i = j;
    }
}

// Opaque draws: grouped by program, then by material, then by mesh, so each program, material and mesh
// is bound once. Every group goes nearest first (the group of the nearest item first), and so do the
// instances of a draw, so the depth test spares the pixels that nearer surfaces already cover.
// Alpha-tested programs come after all the others.
void SortOpaque(std::vector<Pending>& list) {
    auto tier = [](const Pending& p) { return (p.variant & kVariantCutout) ? 1 : 0; };
    std::sort(list.begin(), list.end(), [](const Pending& a, const Pending& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        std::less<const void*> before;
        if (a.item.material != b.item.material) return before(a.item.material, b.item.material);
        if (a.item.mesh != b.item.mesh) return before(a.item.mesh, b.item.mesh);
        if (a.item.subMesh != b.item.subMesh) return a.item.subMesh < b.item.subMesh;
        if (a.item.mirrored != b.item.mirrored) return b.item.mirrored;
        return a.seq < b.seq;
    });
    // The nearest depth and first place of every run of items that share `same` with the first.
    auto mark = [&list](size_t from, size_t to, auto same, auto set) {
        for (size_t i = from; i < to;) {
            size_t end = i;
            float depth = list[i].item.sortDepth;
            int seq = list[i].seq;
            while (end < to && same(list[end], list[i])) {
                depth = std::min(depth, list[end].item.sortDepth);
                seq = std::min(seq, list[end].seq);
                ++end;
            }
            for (size_t k = i; k < end; ++k) set(list[k], depth, seq);
            i = end;
        }
    };
    auto sameProgram = [](const Pending& a, const Pending& b) { return a.variant == b.variant; };
    auto sameMaterial = [](const Pending& a, const Pending& b) {
        return a.variant == b.variant && a.item.material == b.item.material;
    };
    auto sameBatch = [](const Pending& a, const Pending& b) {
        return a.variant == b.variant && SameBatch(a.item, b.item);
    };
    mark(0, list.size(), sameProgram, [](Pending& p, float d, int q) {
        p.programDepth = d;
        p.programSeq = q;
    });
    mark(0, list.size(), sameMaterial, [](Pending& p, float d, int q) {
        p.groupDepth = d;
        p.groupSeq = q;
    });
    mark(0, list.size(), sameBatch, [](Pending& p, float d, int q) {
        p.batchDepth = d;
        p.batchSeq = q;
    });
    std::sort(list.begin(), list.end(), [&tier](const Pending& a, const Pending& b) {
        if (tier(a) != tier(b)) return tier(a) < tier(b);
        if (a.programDepth != b.programDepth) return a.programDepth < b.programDepth;
        if (a.programSeq != b.programSeq) return a.programSeq < b.programSeq;
        if (a.groupDepth != b.groupDepth) return a.groupDepth < b.groupDepth;
        if (a.groupSeq != b.groupSeq) return a.groupSeq < b.groupSeq;
        if (a.batchDepth != b.batchDepth) return a.batchDepth < b.batchDepth;
        if (a.batchSeq != b.batchSeq) return a.batchSeq < b.batchSeq;
        if (a.item.sortDepth != b.item.sortDepth) return a.item.sortDepth < b.item.sortDepth;
        return a.seq < b.seq;
    });
}

void Add(const DrawItem& item, int& seq) {
    State& s = S();
    // A blended draw at alpha zero leaves every pixel as it was and writes no depth: nothing to draw
    // (the shield bubble waits like this around the cat while no shield runs).
    if (item.material->transparent()) {
        const Material::DrawParams& params = item.material->drawParams();
        if (params.color.a * params.alpha == 0.0f) return;
    }
    Pending p;
    p.item = item;
    p.variant = ShaderVariant(*item.material, *item.mesh);
    p.seq = seq++;
    (item.material->transparent() ? s.transparent : s.opaque).push_back(p);
}

void RenderCamera(const Camera& cam) {
    State& s = S();
    CameraView view = MakeView(cam);
    s.backend->BeginCamera(view);
    if (view.target) view.target->MarkRendered(Time::frameCount());
    ++s.stats.cameras;
    s.opaque.clear();
    s.transparent.clear();
    Frustum frustum(view.projection * view.view);
    auto drawable = [&cam](const MeshRenderer* r, const Mesh*& mesh) {
        const SceneObject* obj = r->sceneObject();
        if (!obj || obj->pendingDestroy() || !obj->activeInHierarchy() || !r->enabled() ||
            !cam.Sees(obj->layer()))
            return false;
        auto* filter = obj->GetComponent<MeshFilter>();
        mesh = filter ? filter->sharedMesh().get() : nullptr;
        return mesh && mesh->vertexCount() > 0 && !r->sharedMaterials().empty();
    };
    // What hides what lies behind it (the backdrop ahead of the run's camera), when in view.
    s.occluders.clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = nullptr;
        if (!r->occluder || !drawable(r, mesh) || !Opaque(r->sharedMaterials())) continue;
        Matrix4 model = r->transform()->localToWorldMatrix();
        Vector3 centre, half;
        WorldBox(mesh->bounds(), model, centre, half);
        Occluder o;
        o.renderer = r;
        if (frustum.Sees(centre, half) && MakeOccluder(*mesh, model, o)) s.occluders.push_back(o);
    }
    int seq = 0;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = nullptr;
        if (!drawable(r, mesh)) continue;
        const SceneObject* obj = r->sceneObject();
        const auto& mats = r->sharedMaterials();
        Matrix4 model = obj->transform()->localToWorldMatrix();
        Vector3 centre, half;
        WorldBox(mesh->bounds(), model, centre, half);
        auto hidden = [&](const Occluder& o) { return o.renderer != r && Hides(o, cam, centre, half); };
        if (!frustum.Sees(centre, half) || std::any_of(s.occluders.begin(), s.occluders.end(), hidden)) {
            ++s.stats.culled;
            continue;
        }
        float depth = SortDepth(cam, view, obj->transform()->position());
        bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const bool closed = BackFacesNeverShow(*mesh, mats);
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const Material* mat = mats[std::min(static_cast<size_t>(sub), mats.size() - 1)].get();
            if (!mat || mesh->triangles(sub).empty()) continue;
            Add(DrawItem{mesh, sub, mat, model, obj, depth, closed, mirrored}, seq);
        }
    }
    Vector3 camPos = cam.transform()->position();
    for (TrailRenderer* tr : TrailRenderer::enabledTrails()) {
        const SceneObject* obj = tr->sceneObject();
        if (!obj || obj->pendingDestroy() || !obj->activeInHierarchy() || !tr->enabled() ||
            !cam.Sees(obj->layer()))
            continue;
        Mesh& m = NextScratch();
        if (!BuildTrail(*tr, camPos, m)) continue;
        const Material& mat = EffectMaterial(tr->material);
        Add(DrawItem{&m, 0, &mat, Matrix4(1.0f), obj, SortDepth(cam, view, tr->transform()->position())},
            seq);
    }
    for (ParticleSystem* ps : ParticleSystem::enabledSystems()) {
        const SceneObject* obj = ps->sceneObject();
        if (!obj || obj->pendingDestroy() || !obj->activeInHierarchy() || !ps->enabled() ||
            !cam.Sees(obj->layer()))
            continue;
        Mesh& m = NextScratch();
        if (!BuildParticles(*ps, cam, m)) continue;
        const Material& mat = EffectMaterial(ps->material);
        Add(DrawItem{&m, 0, &mat, Matrix4(1.0f), obj, SortDepth(cam, view, ps->transform()->position())},
            seq);
    }
    SortOpaque(s.opaque);
    SubmitRuns(view, s.opaque);
    s.backend->EndOpaque(view);
    std::sort(s.transparent.begin(), s.transparent.end(), [](const Pending& a, const Pending& b) {
        if (a.item.sortDepth != b.item.sortDepth) return a.item.sortDepth > b.item.sortDepth;
        return a.seq < b.seq;
    });
    SubmitRuns(view, s.transparent);
}
}  // namespace

bool BackFacesNeverShow(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials) {
    // Alpha-tested holes would open a closed mesh up to its back faces.
    return mesh.closed() && std::none_of(materials.begin(), materials.end(), [](const auto& m) {
               return m && m->shader == ShaderKind::AlphaCutout;
           });
}

int ShaderVariant(const Material& m, const Mesh& mesh) {
    const Material::DrawParams& p = m.drawParams();
    int v = 0;
    if (m.shader == ShaderKind::Lit) v |= kVariantLit;
    // Light at the corners gives a faceted shape the picture light at every pixel would; a smooth
    // one (a sphere, a cylinder's side) keeps its light per pixel.
    if (m.shader == ShaderKind::Lit && !mesh.faceted()) v |= kVariantSmoothLight;
    if (p.mainTexture) v |= kVariantTexture;
    if (p.lightMap) v |= kVariantLightMap;
    if (m.shader == ShaderKind::AlphaCutout) v |= kVariantCutout;
    return v;
}

void Renderer::Install(std::unique_ptr<RenderBackend> backend) {
    State& s = S();
    World::RemoveFrameHook(s.renderHook);
    World::RemoveFrameHook(s.captureHook);
    s.backend = std::move(backend);
    s.renderHook = World::AddFrameHook(
        World::Phase::Render, [] { RenderFrame(); }, World::Subsystem::Render);
    // Captures wait until every render step of the frame (the UI's too) has drawn.
    s.captureHook = World::AddFrameHook(World::Phase::EndOfFrame, [] { ScreenCapture::WritePending(); });
}

void Renderer::Uninstall() {
    State& s = S();
    World::RemoveFrameHook(s.renderHook);
    World::RemoveFrameHook(s.captureHook);
    s.renderHook = s.captureHook = 0;
    s.backend.reset();
    s.scratch.clear();
    s.scratchUsed = 0;
}

RenderBackend* Renderer::backend() {
    return S().backend.get();
}
bool Renderer::installed() {
    return S().backend != nullptr;
}
const RenderStats& Renderer::stats() {
    return S().stats;
}

void Renderer::RenderFrame() {
    State& s = S();
    if (!s.backend) return;
    s.stats = {};
    s.scratchUsed = 0;
    s.backend->BeginFrame();
    std::vector<Camera*>& cameras = s.cameras;
    Camera::allCameras(cameras);
    // Offscreen pictures first, so that whatever shows them this frame shows this frame's picture
    // (stable; an in-place rotation per camera, without std::stable_partition's scratch buffer).
    for (size_t i = 0, placed = 0; i < cameras.size(); ++i)
        if (cameras[i]->targetTexture != nullptr) {
            std::rotate(cameras.begin() + static_cast<std::ptrdiff_t>(placed),
                        cameras.begin() + static_cast<std::ptrdiff_t>(i),
                        cameras.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            ++placed;
        }
    for (Camera* cam : cameras) RenderCamera(*cam);

    // Behaviours add their lines after the scene is drawn (the editor's grids and selections).
    World::SendPostRender();
    const auto& lines = LineDrawer::pending();
    if (!lines.empty()) {
        // Looked up again: an after-render callback may have removed a camera.
        Camera* cam = Camera::main();
        if (!cam || cam->targetTexture) {
            cam = nullptr;
            Camera::allCameras(s.lineCameras);
            for (Camera* c : s.lineCameras)
                if (!c->targetTexture) cam = c;
        }
        if (cam) {
            s.backend->DrawLines(MakeView(*cam), lines);
            s.stats.lines = static_cast<int>(lines.size());
        }
    }
    LineDrawer::Clear();

    s.backend->BeginOverlay();
    OverlayContext ctx{s.backend->name(), s.overlayViewport, Screen::width(), Screen::height()};
    if (ctx.windowViewport.width <= 0.0f)
        ctx.windowViewport =
            Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A pass may add or remove passes: run from a copy, kept so the copy allocates nothing.
    auto& passes = s.runningOverlays;
    passes.assign(s.overlays.begin(), s.overlays.end());
    World::Mark(World::Subsystem::UI, true);
    for (auto& [id, pass] : passes) pass(ctx);
    passes.clear();
    World::Mark(World::Subsystem::UI, false);
    s.backend->EndFrame();
}

int Renderer::AddOverlayPass(OverlayPass pass) {
    State& s = S();
    int id = s.nextOverlay++;
    s.overlays.emplace_back(id, std::move(pass));
    return id;
}

void Renderer::RemoveOverlayPass(int id) {
    std::erase_if(S().overlays, [id](const auto& p) { return p.first == id; });
}

void Renderer::SetOverlayViewport(const Rect& r) {
    S().overlayViewport = r;
}

bool Renderer::ReadPixels(Texture2D& out) {
    State& s = S();
    if (!s.backend) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!s.backend->ReadPixels(w, h, rgba)) return false;
    return out.SetPixels32(w, h, std::move(rgba));
}

void Renderer::Reset() {
    Uninstall();
    State& s = S();
    s.stats = {};
    s.overlays.clear();
    s.overlayViewport = {};
    s.captures.clear();
    s.effectMaterial.reset();
}

// ---------------------------------------------------------------- screenshots

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (path.empty()) return;
    if (!Renderer::installed()) {
        Log::Warning("ScreenCapture: nothing is rendered; no screenshot at " + path);
        return;
    }
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(Application::persistentDataPath()) / p;
    S().captures.push_back(p.string());
}

int ScreenCapture::pendingCount() {
    return static_cast<int>(S().captures.size());
}

void ScreenCapture::WritePending() {
    State& s = S();
    if (s.captures.empty()) return;
    auto captures = std::move(s.captures);
    s.captures.clear();
    Texture2D shot;
    if (!Renderer::ReadPixels(shot)) {
        for (auto& path : captures)
            Log::Warning("ScreenCapture: nothing is drawn on screen; no screenshot at " + path);
        return;
    }
    std::string png = shot.EncodeToPNG();
    for (auto& path : captures) {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!out || png.empty()) Log::Error("ScreenCapture: cannot write " + path);
    }
}

}  // namespace engine
