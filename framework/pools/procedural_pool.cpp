/*
 * Disposes each registered pool before clearing the table, since clearing alone disposes no item.
 */
#include "framework/pools/procedural_pool.h"

namespace ProceduralPools {

void ProceduralPool::Dispose() {
    for (auto& [type, byId] : pools)
        for (auto& [id, pool] : byId) pool->Dispose();
    pools.clear();
}

}  // namespace ProceduralPools
