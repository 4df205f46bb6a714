// The object pool: first in, first out by the type named at the call and the asset name;
// objects without a name, destroyed ones, and the scene change that forgets everything.
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "resources/LObjectPool.h"

namespace lframe::test {
namespace {

class LObjectPoolTest : public FrameFixture {
protected:
    LObjectPoolTest() { StartEngine(); }

    static PoolItem& Item(const std::string& assetName) {
        auto object = engine::SceneObject::create("Item");
        PoolItem& item = *object->addComponent<PoolItem>();
        item.SetAssetName(assetName);
        return item;
    }
};

TEST_F(LObjectPoolTest, SpawnGivesBackInRecyclingOrderByTypeAndName) {
    LObjectPool& pool = LFrame::ObjectPool();
    PoolItem& first = Item("fx/Bullet");
    PoolItem& second = Item("fx/Bullet");
    PoolItem& other = Item("fx/Spark");
    pool.Recycle<PoolItem>(&first);
    pool.Recycle<PoolItem>(&second);
    pool.Recycle(&other);

    EXPECT_FALSE(pool.Spawn<OtherItem>("fx/Bullet"));  // another type, even if it would fit
    EXPECT_FALSE(pool.Spawn<PoolItem>("fx/Nothing"));
    EXPECT_EQ(pool.Spawn<PoolItem>("fx/Bullet").get(), &first);
    EXPECT_EQ(pool.Spawn<PoolItem>("fx/Bullet").get(), &second);
    EXPECT_FALSE(pool.Spawn<PoolItem>("fx/Bullet"));
    EXPECT_TRUE(first.sceneObject().activeSelf());  // nothing is done to the objects
}

TEST_F(LObjectPoolTest, UnnamedAndAbsentObjectsAreNotKeptAndDestroyedOnesAreSkipped) {
    LObjectPool& pool = LFrame::ObjectPool();
    PoolItem& unnamed = Item("");
    pool.Recycle(&unnamed);
    pool.Recycle<PoolItem>(nullptr);
    EXPECT_EQ(log_.texts(engine::LogType::Warning),
              (std::vector<std::string>{"assetName not set PoolItem"}));
    EXPECT_FALSE(pool.Spawn<PoolItem>(""));

    PoolItem& gone = Item("fx/Bullet");
    PoolItem& kept = Item("fx/Bullet");
    pool.Recycle(&gone);
    pool.Recycle(&kept);
    engine::destroyImmediate(gone.sceneObject());
    EXPECT_EQ(pool.Spawn<PoolItem>("fx/Bullet").get(), &kept);
}

TEST_F(LObjectPoolTest, ASceneChangeForgetsEveryPooledObjectWithoutDestroyingIt) {
    LObjectPool& pool = LFrame::ObjectPool();
    PoolItem& item = Item("fx/Bullet");
    pool.Recycle(&item);
    pool.Recycle(&Item("fx/Spark"));
    LFrame::CleanUpOnSceneChange();
    EXPECT_TRUE(pool.mPool.empty());
    EXPECT_FALSE(pool.Spawn<PoolItem>("fx/Bullet"));
    EXPECT_FALSE(pool.Spawn<PoolItem>("fx/Spark"));
    EXPECT_TRUE(item.isAlive());
}

}  // namespace
}  // namespace lframe::test
