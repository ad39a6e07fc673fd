#pragma once
// Materials: a shader kind, a colour, a main texture and named properties
// (floats, colours, textures with offset and scale). Copying a material copies
// its properties; the textures themselves are shared.
#include <map>
#include <memory>
#include <string>

#include "engine/maths/Maths.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace engine {

enum class ShaderKind {
    Unlit,             // colour x texture, no lighting, opaque
    UnlitTransparent,  // as unlit, blended by alpha, drawn after the opaque objects
    Lit,               // one directional light and an ambient term, opaque
    AlphaCutout,       // opaque; pixels with alpha below "_Cutoff" are dropped
};

class Material : public Asset {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    ~Material() override;

    std::string name;
    ShaderKind shader;
    bool transparent() const { return shader == ShaderKind::UnlitTransparent; }

    // "_Color" (white unless set).
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }
    // "_MainTex".
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void setMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void setMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }

    // A float that was never set reads 0, except "_Alpha" (1) and "_Cutoff" (0.5).
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // A colour that was never set reads white.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
    // None when never set (or set to none).
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
    Vector2 GetTextureOffset(const std::string& name) const;  // (0, 0) unless set
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    Vector2 GetTextureScale(const std::string& name) const;  // (1, 1) unless set
    void SetTextureScale(const std::string& name, const Vector2& scale);
    bool HasProperty(const std::string& name) const;

    // Takes the other material's shader kind and every property (its name stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // What a draw reads, looked up from the named properties once after each change rather than by
    // name on every draw. The textures stay alive while the material holds them.
    struct DrawParams {
        Color color;
        float alpha = 1.0f;
        float cutoff = 0.5f;
        Vector4 st{1.0f, 1.0f, 0.0f, 0.0f};  // main texture scale (xy) and offset (zw)
        const Texture2D* mainTexture = nullptr;
        const Texture2D* lightMap = nullptr;
    };
    const DrawParams& drawParams() const {
        if (paramsStale_) RefreshDrawParams();
        return params_;
    }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

private:
    struct Placement {
        Vector2 offset{0.0f};
        Vector2 scale{1.0f};
    };
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::map<std::string, Placement> placements_;
    void RefreshDrawParams() const;
    mutable DrawParams params_;
    mutable bool paramsStale_ = true;
};

}  // namespace engine
