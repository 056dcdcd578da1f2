/*
 * Takes a banner from its load to its removal. loadAd() asks the network core, and a filled answer
 * marks the banner loaded and puts up the strip. hide() and show() are remembered in hidden_ and
 * applied to the strip if there is one, so both also work before loading. destroy() is final:
 * callbacks still queued keep the object alive, but they check destroyed_ and stay silent.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdView.h"
#include "platform/ads/AdViews.h"
#include "platform/ads/BannerNetwork.h"

#include <utility>

namespace platform {

BannerView::BannerView(std::weak_ptr<AdNetworkCore> network, std::string unitId, AdSize size,
                       AdPosition position)
    : network_(std::move(network)), unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    // A banner the game let go of leaves no strip behind.
    if (AdView* view = strip_.get()) view->remove();
}

void BannerView::loadAd(const AdRequest& /*request*/) {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network || destroyed_) return;
    // Holds the banner until the answer has been delivered, even if the game lets go of it
    // meanwhile. This needs the banner to be owned by a shared_ptr, as createBannerView()
    // arranges.
    auto self = shared_from_this();
    if (unitId_.empty()) {
        network->post([self] {
            if (!self->destroyed_) self->onAdFailedToLoad.raise({"Ad unit id is empty"});
        });
        return;
    }
    network->answerLoad([self](bool filled) {
        if (self->destroyed_) return;
        if (!filled) {
            self->onAdFailedToLoad.raise({"No fill"});
            return;
        }
        self->loaded_ = true;
        // Done before the event, so a handler of onAdLoaded can already reach the strip.
        self->showStrip();
        self->onAdLoaded.raise();
    });
}

void BannerView::show() {
    hidden_ = false;
    if (GameObject* object = strip()) object->setActive(true);
}

void BannerView::hide() {
    hidden_ = true;
    if (GameObject* object = strip()) object->setActive(false);
}

void BannerView::destroy() {
    destroyed_ = true;
    loaded_ = false;
    if (AdView* view = strip_.get()) view->remove();
    strip_.reset();
}

GameObject* BannerView::strip() const {
    AdView* view = strip_.get();
    return view ? &view->gameObject() : nullptr;
}

void BannerView::showStrip() {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network) return;
    // A repeated load keeps the strip that is already up instead of stacking a second one over it.
    if (!strip_) {
        // Weak: the strip is the banner's, it must not keep the banner alive.
        std::weak_ptr<BannerView> banner = weak_from_this();
        AdView::Callbacks callbacks;
        callbacks.clicked = [banner] {
            if (auto self = banner.lock()) self->clicked();
        };
        strip_ = buildBannerView(network->engine(), BannerNetwork::bannerRect(size_, position_),
                                 network->adCopy(BannerNetwork::isTestUnit(unitId_)), std::move(callbacks));
    }
    // Applies a hide() that was called before the strip existed.
    strip()->setActive(!hidden_);
}

void BannerView::clicked() {
    const std::shared_ptr<AdNetworkCore> network = network_.lock();
    if (!network || destroyed_) return;
    // The player went to the advertiser and came back; the simulation opens nothing.
    auto self = shared_from_this();
    // The pointers lead to members of this banner, which self keeps alive until the posts have
    // run. A handler that destroys the banner silences the events still waiting.
    for (AdEvent<>* event : {&onAdOpening, &onAdLeftApplication, &onAdClosed})
        network->post([self, event] {
            if (!self->destroyed_) event->raise();
        });
}

} // namespace platform
