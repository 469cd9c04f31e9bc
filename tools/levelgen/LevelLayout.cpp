#include "tools/levelgen/LevelLayout.h"

#include <algorithm>

#include "tools/levelgen/Campaign.h"

namespace bb::levelgen {

LevelLayout FirstLevelLayout() {
    // The first level is the first of the campaign, written from its description.
    return CampaignLayout(ReadCampaign(ShippedCampaignPath()).front());
}

}  // namespace bb::levelgen
