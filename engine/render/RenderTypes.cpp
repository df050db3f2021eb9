/*
 * Describes the render components to the reflection registry, tying the names scene data uses to
 * C++ members. Renderer is added before the sprite and particle renderers that name it as their
 * base, and ParticleSystemRenderer before the ParticleSystem that requires it. The enum table
 * gives the camera's clear flags their text names.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

// Stands ahead of the registrations because a specialisation must be declared before the first use
// that would instantiate it.
template <>
struct EnumNames<CameraClearFlags> {
    static const std::vector<std::pair<CameraClearFlags, std::string_view>>& Get() {
        // Built once, on the first call; the string views point at literals, which live as long as
        // the program.
        static const std::vector<std::pair<CameraClearFlags, std::string_view>> names{
            {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Nothing, "Nothing"}};
        return names;
    }
};

void RegisterRenderTypes(Registry& registry) {
    TypeOptions one;
    one.onePerObject = true;
    // Renderer is abstract (Collect is pure virtual), so this entry serves as a base: the derived
    // entries name it instead of repeating these three fields.
    registry.Add<Renderer>("Renderer")
        .Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("maskCamera", &Renderer::maskCamera);
    registry.Add<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    // Cameras wake before the scene's default-order components, so that a camera lookup made at
    // creation (placement at the view's edges) finds a camera listed later in the file.
    registry.Add<Camera>("Camera", {.priority = -100, .onePerObject = true})
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetSize", &Camera::targetSize);
    registry.Add<ParticleSystemRenderer>("ParticleSystemRenderer", one).Base<Renderer>();
    // The data names Play and Stop lead to PlayAll and StopAll, so the C++ methods can be renamed
    // without touching the data.
    registry.Add<ParticleSystem>("ParticleSystem", one)
        .Requires<ParticleSystemRenderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Method("Play", &ParticleSystem::PlayAll)
        .Method("Stop", &ParticleSystem::StopAll);
}

}  // namespace eng
