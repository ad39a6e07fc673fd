#pragma once
// Rendering of the world: every enabled camera in depth order draws the mesh
// renderers, trails and particles on the layers it sees, then the frame's
// lines are drawn, then the overlay passes (the 2D UI) run. A backend does
// the drawing: the OpenGL one in a window, or the null one that only counts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class SceneObject;
class RenderTexture;

// What one camera draws into: matrices and the viewport in screen (logical) pixels.
struct CameraView {
    const Camera* camera = nullptr;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Rect viewport;
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color clearColor;
    // Where it draws: an offscreen target (viewport in its pixels), or the screen when none.
    const RenderTexture* target = nullptr;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    const SceneObject* object = nullptr;  // none for generated geometry without an owner
    float sortDepth = 0.0f;  // distance from the camera: opaque near first, transparent far first
    // Back faces are left out only for a closed mesh (Mesh::closed), whose back faces never show; open
    // ones (quads, letters, signs, trails, particles) show both sides. A mirrored model matrix turns
    // the winding over.
    bool backFacesHidden = false;
    bool mirrored = false;
};

// Which program a material draws a mesh with, as bits; draws with the same value share one program.
// Alpha-tested programs have the highest values, so opaque draws that may drop pixels come last.
enum ShaderVariantBits : int {
    kVariantLit = 1,
    kVariantTexture = 2,
    kVariantLightMap = 4,
    kVariantSmoothLight = 8,  // lit per fragment: the mesh's normals turn across its faces
    kVariantCutout = 16,
};
int ShaderVariant(const Material& material, const Mesh& mesh);
// Whether a renderer drawing this mesh with these materials may leave out its back faces: only a
// closed mesh without alpha-tested holes hides every back face behind its front ones.
bool BackFacesNeverShow(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& materials);

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void BeginFrame() {}
    // Sets the viewport and clears as the view asks.
    virtual void BeginCamera(const CameraView& view) = 0;
    virtual void Draw(const CameraView& view, const DrawItem& item) = 0;
    // Items with the same mesh, sub-mesh and material, in the order given, as one draw where the
    // backend can (instances); otherwise one at a time.
    virtual void DrawInstanced(const CameraView& view, const DrawItem* items, size_t count) {
        for (size_t i = 0; i < count; ++i) Draw(view, items[i]);
    }
    // Between a camera's opaque draws and its blended ones.
    virtual void EndOpaque(const CameraView& view) {}
    virtual void DrawLines(const CameraView& view, const std::vector<LineSegment>& lines) = 0;
    // After the 3D scene and the lines: state fit for 2D drawing over the whole logical screen.
    virtual void BeginOverlay() {}
    virtual void EndFrame() {}
    // The finished picture of the logical screen, bottom row first; false when nothing is drawn.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) { return false; }
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // one per batch of instances
    int triangles = 0;
    int lines = 0;
    int culled = 0;  // renderers left out because their bounds are outside the camera's view
};

// Where the overlay passes draw: the logical screen's place in the window.
struct OverlayContext {
    const char* backend = "";
    Rect windowViewport;  // window pixels, origin bottom-left
    int logicalWidth = 0, logicalHeight = 0;
};

class Renderer {
public:
    using OverlayPass = std::function<void(const OverlayContext&)>;

    // Makes this the backend and registers the frame's render step with the world (again after a
    // world reset). The previous backend is dropped.
    static void Install(std::unique_ptr<RenderBackend> backend);
    static void Uninstall();
    static RenderBackend* backend();
    static bool installed();

    // Renders one frame now (the world's render step calls it).
    static void RenderFrame();
    // Figures of the last rendered frame.
    static const RenderStats& stats();

    // Drawing after the 3D scene, in registration order, every frame; returns an id.
    static int AddOverlayPass(OverlayPass pass);
    static void RemoveOverlayPass(int id);
    static void SetOverlayViewport(const Rect& windowViewport);

    // The last rendered picture; false when the backend draws nothing.
    static bool ReadPixels(class Texture2D& out);

    // Forgets backend, passes and figures (tests).
    static void Reset();
};

// Screenshots: written as PNG once the current frame has been fully drawn.
class ScreenCapture {
public:
    // A relative path is taken from the persistent data folder; missing folders are made.
    static void CaptureScreenshot(const std::string& path);
    // Captures waiting for the end of the frame.
    static int pendingCount();
    // Writes the waiting captures from the current picture (the renderer calls it each frame).
    static void WritePending();
};

}  // namespace engine
