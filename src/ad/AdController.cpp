#include "src/ad/AdController.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"

namespace bb::game {

namespace {
struct AdControllerStatics {
    Handle<AdController> instance;
};
AdControllerStatics& Statics() { return Ctx().Statics<AdControllerStatics>(); }

const bool registered = TypeBuilder<AdController>("AdController")
                            .Field("_useTestAdId", &AdController::_useTestAdId)
                            .Op("ShowAd", &AdController::ShowAd)
                            .Done();
}  // namespace

AdController* AdController::Instance() { return Statics().instance.Get(); }

void AdController::OnCreate() {
    (void)registered;
    AdControllerStatics& s = Statics();
    if (AdController* first = s.instance.Get(); first && first != this) {
        EngineLog().Error("there was an another AdController on " + Object().Name());
        EngineWorld().Destroy(*this);
        return;
    }
    s.instance = this;
    Object().SurviveLoads();
    units_ = AdSettings::Load();
    // Nothing waits for initialisation: the first request goes out at once.
    sdk::Sdks().Ads().Initialize([](const sdk::AdInitStatus&) {});
    LoadInterstitialAd();
}

void AdController::OnDestroy() {
    AdControllerStatics& s = Statics();
    if (s.instance.Get() == this) s.instance.Reset();
}

void AdController::LoadInterstitialAd() {
    sdk::SdkServices& services = sdk::Sdks();
    const std::string& unit = _useTestAdId ? units_.testInterstitialUnit : units_.productionInterstitialUnit;
    // The previous object is simply dropped; the network needs no destroy request.
    interstitial = services.Ads().CreateInterstitial(unit);
    // The notification comes on the network's thread; the handler runs on the frame loop,
    // and only while this controller lives.
    interstitial->OnAdClosed([&services, self = Handle<AdController>(this)] {
        services.PostToFrameLoop([self] {
            if (AdController* c = self.Get()) c->HandleOnAdClosed();
        });
    });
    interstitial->LoadAd(sdk::AdRequest{});
}

void AdController::ShowAd() {
    if (interstitial) interstitial->Show();
}

void AdController::HandleOnAdClosed() { LoadInterstitialAd(); }

}  // namespace bb::game
