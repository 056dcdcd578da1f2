// The kit's pickups answering the use ray's "PickUpItem": what each gives the player or the
// inventory, when it refuses, and when it goes away.

#include "platform/core/Reference.h"
#include "platform/core/Transform.h"
#include "platform/kit/AmmoPickup.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponPickup.h"
#include "tests/platform/kit/KitFakes.h"
#include "tests/platform/kit/KitTestScene.h"

#include <string>
#include <vector>

namespace platform::testing {
namespace {

class KitPickupTest : public KitTest {
protected:
    // These three initializers run in declaration order: the second reads the first, so the object
    // must be made before its component is fetched. The engine belongs to the base class and
    // already exists.
    GameObject& playerObject = makePlayer();
    FakePlayer& player = *playerObject.getComponent<FakePlayer>();
    WeaponInventory& inventory = makeInventory(3);

    GameObject& makePlayer() {
        Engine::BuildScope build(engine);
        GameObject& made = engine.createObject("FPS Player");
        made.addComponent<FakePlayer>();
        return made;
    }

    // Builds the weapons as children of one object, numbered to match their place in weaponOrder.
    // With a count of 3 the numbers are 0, 1 and 2, and only 0 is carried.
    WeaponInventory& makeInventory(int count) {
        Engine::BuildScope build(engine);
        GameObject& weapons = engine.createObject("Weapons");
        WeaponInventory& made = weapons.addComponent<WeaponInventory>();
        for (int i = 0; i < count; ++i) {
            GameObject& object = engine.createObject("Weapon" + std::to_string(i), &weapons.transform());
            FakeWeapon& weapon = object.addComponent<FakeWeapon>();
            weapon.weaponNumber = i;
            weapon.haveWeapon = i == 0; // the player starts with the first
            made.weaponOrder.emplace_back(&object);
        }
        return made;
    }

    // The index is not checked, so it must lie within the order, 0 to 2 in this fixture.
    FakeWeapon& weapon(int index) { return *inventory.weaponOrder[index]->getComponent<FakeWeapon>(); }

    // Returns the component with its default values; tests fill in the fields before the first
    // use.
    template <class P>
    P& pickup(const std::string& name, Vector3 at = {}) {
        Engine::BuildScope build(engine);
        GameObject& made = engine.createObject(name);
        made.setTag("Usable");
        made.transform().setPosition(at);
        return made.addComponent<P>();
    }

    /// What the use ray does: the message sent upwards from the collider's object.
    /// (Inside the player's frame step, so a pickup that removes itself goes at the frame's end.)
    void use(Component& item, GameObject* user = nullptr) {
        Engine::RemovalHold insideTheFrame(engine);
        // A null user stands for the player, so this helper can't send a pickup with no user; the
        // test for that case calls PickUpItem directly.
        item.gameObject().sendMessageUpwards("PickUpItem", user ? user : &playerObject);
    }

    // A Ref tests false once its object has been destroyed, which is why tests take one before
    // using a pickup that may vanish.
    static bool gone(const Ref<GameObject>& object) { return !object; }
};

TEST_F(KitPickupTest, HealthFoodAndDrinkGoThroughThePlayersVitals) {
    step(); // the inventory starts and draws its first weapon
    HealthPickup& kit = pickup<HealthPickup>("Medkit");
    kit.healthToAdd = 40.0f;
    kit.hungerToRemove = 10.0f;
    kit.thirstToRemove = 5.0f;
    Ref<GameObject> object(&kit.gameObject());
    {
        // The hold inside use() ends with each call. This outer one keeps the used kit in
        // existence, so the second use reaches a live object and tests the pickup's own once-only
        // rule.
        Engine::RemovalHold oneFrame(engine);
        use(kit);
        EXPECT_EQ(player.heals, std::vector<float>{40.0f});
        EXPECT_EQ(player.hungers, std::vector<float>{-10.0f}) << "food takes hunger down";
        EXPECT_EQ(player.thirsts, std::vector<float>{-5.0f});
        use(kit);
        EXPECT_EQ(player.heals.size(), 1u) << "used once, even within the frame";
    }
    EXPECT_TRUE(gone(object));
}

TEST_F(KitPickupTest, APickupThatStaysGivesEachTime) {
    HealthPickup& fountain = pickup<HealthPickup>("Fountain");
    fountain.removeOnUse = false;
    // Zero has to be set explicitly, because a pickup left at its defaults does heal, as the child
    // collider test shows.
    fountain.healthToAdd = 0.0f;
    fountain.thirstToRemove = 20.0f;
    use(fountain);
    step();
    use(fountain);
    step();
    // The extra parentheses keep the macro from splitting the braced list at its comma into
    // separate arguments.
    EXPECT_EQ(player.thirsts, (std::vector<float>{-20.0f, -20.0f}));
    EXPECT_TRUE(player.heals.empty()) << "nothing to heal, nothing healed";
    EXPECT_NE(engine.find("Fountain"), nullptr);
}

TEST_F(KitPickupTest, TheMessageFromAChildColliderReachesThePickup) {
    HealthPickup& kit = pickup<HealthPickup>("Medkit");
    GameObject& collider = engine.createObject("MedkitCollider", &kit.transform());
    {
        // Sends the message from the child directly, since use() would start at the pickup's own
        // object and skip the climb to the parent.
        Engine::RemovalHold insideTheFrame(engine);
        collider.sendMessageUpwards("PickUpItem", &playerObject);
    }
    EXPECT_EQ(player.heals.size(), 1u);
}

TEST_F(KitPickupTest, OnlyThePlayerPicksUp) {
    HealthPickup& kit = pickup<HealthPickup>("Medkit");
    GameObject& stranger = engine.createObject("Zombie");
    // Capture starts before the refused uses so that both warnings fall inside it.
    ScopedLogCapture log;
    use(kit, &stranger);
    // Called directly because use() would replace the null with the player.
    kit.PickUpItem(nullptr);
    EXPECT_TRUE(player.heals.empty());
    EXPECT_TRUE(log.contains("not the player", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no one", LogLevel::Warning));
    step();
    EXPECT_NE(engine.find("Medkit"), nullptr);
}

TEST_F(KitPickupTest, AmmunitionFillsACarriedWeaponUpToItsMaximum) {
    step();
    struct Case {
        const char* what;
        int weaponNumber;
        bool carried;
        int ammoBefore, ammoToAdd;
        int ammoAfter;
        bool taken;
    };
    // The maximum is the fake's default of 90. In the second row 80 + 30 would be 110, so the gun
    // stops at 90 and the box is still used up although only 10 rounds fit; a box that adds
    // nothing stays.
    const Case cases[] = {
        {"room for all", 1, true, 10, 30, 40, true},
        {"capped at the maximum", 1, true, 80, 30, 90, true},
        {"already full", 1, true, 90, 30, 90, false},
        {"weapon not carried", 2, false, 0, 30, 0, false},
    };
    for (const Case& c : cases) {
        FakeWeapon& gun = weapon(c.weaponNumber);
        // The first three rows share weapon 1, so its flag and ammunition are set afresh for each
        // row.
        gun.haveWeapon = c.carried;
        gun.ammo = c.ammoBefore;
        AmmoPickup& box = pickup<AmmoPickup>("Ammo");
        box.weaponNumber = c.weaponNumber;
        box.ammoToAdd = c.ammoToAdd;
        // After a successful use the box reference may name a destroyed object; from here on only
        // the Ref is asked.
        Ref<GameObject> object(&box.gameObject());
        use(box);
        step();
        EXPECT_EQ(gun.ammo, c.ammoAfter) << c.what;
        EXPECT_EQ(gone(object), c.taken) << c.what;
        // A refused box is still in the scene and is removed here so the next row starts without
        // it.
        if (object) engine.destroy(*object);
        step();
    }
}

TEST_F(KitPickupTest, AWeaponNumberOutsideTheOrderIsLoggedAndTheItemStays) {
    AmmoPickup& box = pickup<AmmoPickup>("Ammo");
    // The order holds 0 to 2, so 7 lies past its end and the -1 below lies before its start; both
    // bounds are covered.
    box.weaponNumber = 7;
    WeaponPickup& gun = pickup<WeaponPickup>("Pickup_Gun");
    gun.weaponNumber = -1;
    ScopedLogCapture log;
    use(box);
    use(gun);
    step();
    EXPECT_TRUE(log.contains("no weapon 7", LogLevel::Warning));
    EXPECT_TRUE(log.contains("no weapon -1", LogLevel::Warning));
    EXPECT_NE(engine.find("Ammo"), nullptr);
    EXPECT_NE(engine.find("Pickup_Gun"), nullptr);
}

TEST_F(KitPickupTest, ANewWeaponIsCarriedStockedAndDrawn) {
    step();
    // The single step must have drawn weapon 0, otherwise the later check would not show a change
    // of weapon.
    ASSERT_EQ(inventory.CurrentWeaponBehaviorComponent.get(), &weapon(0));
    WeaponPickup& pickupGun = pickup<WeaponPickup>("Pickup_MP5");
    pickupGun.weaponNumber = 2;
    pickupGun.ammoToAdd = 60;
    Ref<GameObject> object(&pickupGun.gameObject());
    use(pickupGun);
    EXPECT_TRUE(weapon(2).haveWeapon);
    EXPECT_EQ(weapon(2).ammo, 60);
    // Carrying and stocking are checked straight after the use, before any frame runs, while the
    // draw is given half a second to finish.
    runFor(0.5);
    EXPECT_EQ(inventory.CurrentWeaponBehaviorComponent.get(), &weapon(2)) << "drawn";
    EXPECT_EQ(weapon(2).initializations, 1);
    EXPECT_TRUE(gone(object));
}

TEST_F(KitPickupTest, AWeaponAlreadyCarriedGivesItsAmmunitionOnlyWhenItGoesAway) {
    step();
    weapon(0).ammo = 10;
    WeaponPickup& lying = pickup<WeaponPickup>("Pickup_M1911");
    lying.weaponNumber = 0;
    lying.ammoToAdd = 20;
    WeaponPickup& rack = pickup<WeaponPickup>("Rack_M1911");
    rack.weaponNumber = 0;
    // This one shares the weapon number with the pickup above, so whether the pickup goes away
    // decides if ammunition is given.
    rack.removeOnUse = false;
    Ref<GameObject> lyingObject(&lying.gameObject()), rackObject(&rack.gameObject());
    use(rack);
    step();
    EXPECT_EQ(weapon(0).ammo, 10) << "a rack that stays is no endless supply";
    EXPECT_FALSE(gone(rackObject));
    use(lying);
    step();
    // 10 + 20 = 30: the earlier use of the rack added nothing.
    EXPECT_EQ(weapon(0).ammo, 30);
    EXPECT_TRUE(gone(lyingObject));
    // The one initialization comes from the draw at the start, so neither use may start another.
    EXPECT_EQ(weapon(0).initializations, 1) << "the weapon in hand is not drawn again";
}

TEST_F(KitPickupTest, WithFullHandsTheWeaponInHandIsSwappedForThePickup) {
    // Weapons 0 and 1 fill both places before the inventory first runs, so taking weapon 2 has to
    // free one.
    inventory.maxWeapons = 2;
    weapon(1).haveWeapon = true;
    GameObject& dropTemplate = engine.createObject("Pickup_M1911");
    // The template shares its name with the copy expected later. It is kept inactive, and the
    // address check below makes sure the search did not return the template itself.
    dropTemplate.setActive(false);
    weapon(0).weaponDropObj = &dropTemplate;
    step();
    ASSERT_EQ(inventory.CurrentWeaponBehaviorComponent.get(), &weapon(0));

    // A position away from the origin makes the final check meaningful, as a drop left at a
    // default place would not match.
    WeaponPickup& sniper = pickup<WeaponPickup>("Pickup_Sniper", {4, 0, 2});
    sniper.weaponNumber = 2;
    use(sniper);
    runFor(0.5);
    EXPECT_FALSE(weapon(0).haveWeapon) << "given up";
    EXPECT_TRUE(weapon(2).haveWeapon);
    EXPECT_EQ(inventory.CurrentWeaponBehaviorComponent.get(), &weapon(2));
    GameObject* dropped = engine.find("Pickup_M1911");
    ASSERT_NE(dropped, nullptr) << "the weapon given up lies where the pickup was";
    EXPECT_NE(dropped, &dropTemplate);
    EXPECT_EQ(dropped->transform().position(), (Vector3{4, 0, 2}));
}

TEST_F(KitPickupTest, WithFullHandsAndAWeaponInHandThatFreesNoPlaceNothingIsTaken) {
    // Weapon 1 takes the only counted place. Weapon 0 is in hand but does not count, so giving it
    // up would leave the total at 1 of 1 and make no room.
    inventory.maxWeapons = 1;
    weapon(0).addsToTotalWeaps = false; // say a grenade in hand
    weapon(1).haveWeapon = true;
    step();
    WeaponPickup& sniper = pickup<WeaponPickup>("Pickup_Sniper");
    sniper.weaponNumber = 2;
    use(sniper);
    step();
    EXPECT_FALSE(weapon(2).haveWeapon);
    EXPECT_TRUE(weapon(0).haveWeapon);
    EXPECT_NE(engine.find("Pickup_Sniper"), nullptr);
}

} // namespace
} // namespace platform::testing
