// The runner's far backdrop and the shapes of its particles.
#include "tools/content/Content.h"
#include "tools/content/Gltf.h"
#include "tools/content/Media.h"

namespace content {

void WriteEffects(Output& out) {
    GltfBuilder g;
    int root = g.AddNode("BackPlane");
    // A negative width turns the quad round, to face the camera that looks along +z at it.
    g.SetMesh(root, Quad({0, 30, 0}, -420, 160, false), Unlit("Backdrop", 0.62, 0.8, 0.95));
    // It covers the whole view beyond it: what lies wholly behind it need not be drawn.
    g.Extras(root)["occluder"] = true;
    out.Model("Effects/BackPlane", g, "`backPlane`: the sky-coloured backdrop far behind the track");
    out.Write("Effects/Sparkle.png", SparklePng(32), "shape of the coin pickup sparkle (`CoinParticles`)");
    out.Write("Effects/Puff.png", PuffPng(32), "shape of the water splash and revival smoke particles");
}

}  // namespace content
