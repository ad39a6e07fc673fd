#include "run/KDTrashDumperManager.h"

#include "run/PoolingManager.h"

engine::Ref<KDTrashDumperManager> KDTrashDumperManager::m_Instance;

void KDTrashDumperManager::Release() {
    if (KDTrashDumperManager* m = m_Instance.get()) m->_Release();
}

void KDTrashDumperManager::_Release() {
    if (m_DumperGameObject) PoolingManager::Recycle(m_DumperGameObject);
    m_DumperGameObject.reset();
    m_AnimationPosition = m_AnimationRotation = engine::Vector3(0.0f);
    m_StartCell.reset();
    m_HasHitPlayerCell = false;
    m_CanSpawnObstacle = true;
    m_CurrentNode = 1;
}
