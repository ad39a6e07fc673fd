#include "engine/render/Renderer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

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
struct State {
    std::unique_ptr<RenderBackend> backend;
    int renderHook = 0;
    int captureHook = 0;
    RenderStats stats;
    std::vector<std::pair<int, Renderer::OverlayPass>> overlays;
    int nextOverlay = 1;
    Rect overlayViewport{0.0f, 0.0f, 0.0f, 0.0f};
    // Geometry made per camera for trails and particles, reused frame after frame.
    std::vector<std::shared_ptr<Mesh>> scratch;
    size_t scratchUsed = 0;
    std::shared_ptr<Material> effectMaterial;
    std::vector<std::string> captures;
    // What a frame draws, found again each frame into buffers kept between frames.
    std::vector<Camera*> cameras;
    std::vector<Camera*> lineCameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> systems;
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
    std::vector<Vector3> pts;
    std::vector<float> ages;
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
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> t;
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
    out.Clear();
    out.setVertices(std::move(v));
    out.setNormals(std::vector<Vector3>(out.vertices().size(), math::Up()));
    out.setColors(std::move(c));
    out.setUV(std::move(uv));
    out.setTriangles(std::move(t));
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
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> t;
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
    out.Clear();
    out.setVertices(std::move(v));
    out.setNormals(std::vector<Vector3>(out.vertices().size(), -(camRot * math::Forward())));
    out.setColors(std::move(c));
    out.setUV(std::move(uv));
    out.setTriangles(std::move(t));
    return true;
}

void Submit(const CameraView& view, const DrawItem& item) {
    State& s = S();
    s.backend->Draw(view, item);
    ++s.stats.drawCalls;
    s.stats.triangles += static_cast<int>(item.mesh->triangles(item.subMesh).size() / 3);
}

void RenderCamera(const Camera& cam, const std::vector<MeshRenderer*>& renderers,
                  const std::vector<TrailRenderer*>& trails, const std::vector<ParticleSystem*>& systems) {
    State& s = S();
    CameraView view = MakeView(cam);
    s.backend->BeginCamera(view);
    if (view.target) view.target->MarkRendered(Time::frameCount());
    ++s.stats.cameras;
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* r : renderers) {
        const SceneObject* obj = r->sceneObject();
        if (!r->enabled() || !cam.Sees(obj->layer())) continue;
        auto* filter = obj->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
        const auto& mats = r->sharedMaterials();
        if (!mesh || mesh->vertexCount() == 0 || mats.empty()) continue;
        Matrix4 model = obj->transform()->localToWorldMatrix();
        float depth = SortDepth(cam, view, obj->transform()->position());
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const Material* mat = mats[std::min(static_cast<size_t>(sub), mats.size() - 1)].get();
            if (!mat || mesh->triangles(sub).empty()) continue;
            DrawItem item{mesh, sub, mat, model, obj, depth};
            (mat->transparent() ? transparent : opaque).push_back(item);
        }
    }
    Vector3 camPos = cam.transform()->position();
    for (TrailRenderer* tr : trails) {
        if (!tr->enabled() || !cam.Sees(tr->sceneObject()->layer())) continue;
        Mesh& m = NextScratch();
        if (!BuildTrail(*tr, camPos, m)) continue;
        const Material& mat = EffectMaterial(tr->material);
        DrawItem item{
            &m, 0, &mat, Matrix4(1.0f), tr->sceneObject(), SortDepth(cam, view, tr->transform()->position())};
        (mat.transparent() ? transparent : opaque).push_back(item);
    }
    for (ParticleSystem* ps : systems) {
        if (!ps->enabled() || !cam.Sees(ps->sceneObject()->layer())) continue;
        Mesh& m = NextScratch();
        if (!BuildParticles(*ps, cam, m)) continue;
        const Material& mat = EffectMaterial(ps->material);
        DrawItem item{
            &m, 0, &mat, Matrix4(1.0f), ps->sceneObject(), SortDepth(cam, view, ps->transform()->position())};
        (mat.transparent() ? transparent : opaque).push_back(item);
    }
    for (auto& item : opaque) Submit(view, item);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.sortDepth > b.sortDepth; });
    for (auto& item : transparent) Submit(view, item);
}
}  // namespace

void Renderer::Install(std::unique_ptr<RenderBackend> backend) {
    State& s = S();
    World::RemoveFrameHook(s.renderHook);
    World::RemoveFrameHook(s.captureHook);
    s.backend = std::move(backend);
    s.renderHook = World::AddFrameHook(World::Phase::Render, [] { RenderFrame(); }, World::Subsystem::Render);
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
    s.renderers.clear();
    s.trails.clear();
    s.systems.clear();
    World::FindObjectsOfType(s.renderers);
    World::FindObjectsOfType(s.trails);
    World::FindObjectsOfType(s.systems);
    for (Camera* cam : cameras) RenderCamera(*cam, s.renderers, s.trails, s.systems);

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
    auto passes = s.overlays;  // a pass may add or remove passes
    World::Mark(World::Subsystem::UI, true);
    for (auto& [id, pass] : passes) pass(ctx);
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
