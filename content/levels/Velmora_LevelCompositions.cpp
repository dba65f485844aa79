#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateRows.h"

// Each level's templates in creation order.
const std::vector<Placement>& MyLevelFactory::Composition(uint32_t index) {
    static const std::vector<Placement> kEmpty;
    static const std::vector<Placement> kLevels[kLevelCount] = {};
    return index < kLevelCount ? kLevels[index] : kEmpty;
}
