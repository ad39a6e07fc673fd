/*
 * Adds up frame time and, each time a second has built up, gives the target's mesh filter the next
 * mesh, wrapping at the end of the list.
 */
#include "editor/MeshFilterTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void MeshFilterTest::Update() {
    m_Timer += engine::Time::deltaTime();
    if (m_Timer < 1.0f) return;
    // Time beyond the second is dropped, so one long frame advances one mesh, not several.
    m_Timer = 0.0f;
    engine::SceneObject* base = m_baseGameObject.get();
    engine::MeshFilter* filter = base ? base->GetComponent<engine::MeshFilter>() : nullptr;
    if (m_MeshArray.empty() || !filter) {
        // A scene set up without meshes or without the object to show them on: said once.
        if (!m_Reported)
            engine::Log::Warning(
                std::string("MeshFilterTest: ") +
                (m_MeshArray.empty() ? "no meshes to show" : "no object with a mesh filter to show them on"));
        m_Reported = true;
        return;
    }
    // The index is public and the list can shrink between frames, so a stale index restarts at the
    // first mesh.
    if (m_MeshArrayIndex < 0 || m_MeshArrayIndex >= static_cast<int>(m_MeshArray.size()))
        m_MeshArrayIndex = 0;
    filter->setSharedMesh(m_MeshArray[static_cast<size_t>(m_MeshArrayIndex)]);
    m_MeshArrayIndex = (m_MeshArrayIndex + 1) % static_cast<int>(m_MeshArray.size());
}
