/*
 * Fills a page layer from the static step table kSteps. fillPage first sweeps unused textures,
 * then removes every child carrying one of the content tags, and then walks the steps of the
 * requested page in table order. Each node step makes a sprite, anchors it, places it at a design
 * point, records it in a Made, and adds it with its z and tag. Each link step wires partner
 * pointers among the nodes made so far, so a link must come after the steps of the nodes it reads,
 * or it sees nulls. Tags such as 1001 and 9001 recur on many pages, but each fill has its own
 * Made, so lookups find only nodes of the current page.
 */
#include "game/PageContents.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "game/Animal.h"
#include "game/Word.h"
#include "game/DesignUnits.h"
#include "game/creatures/Chase.h"
#include "game/creatures/Daishu.h"
#include "game/creatures/Daxiang.h"
#include "game/creatures/Eyudan.h"
#include "game/creatures/Feichong.h"
#include "game/creatures/Hema.h"
#include "game/creatures/Konglong.h"
#include "game/creatures/Laohu.h"
#include "game/creatures/Luotuodianji.h"
#include "game/creatures/Mianyang.h"
#include "game/creatures/Muzhu.h"
#include "game/creatures/Niu.h"
#include "game/creatures/Qie.h"
#include "game/creatures/Qingwa.h"
#include "game/creatures/Shizi.h"
#include "game/creatures/Shuiwen.h"
#include "game/creatures/Tiane.h"
#include "game/creatures/Tuzi.h"

#include <map>

namespace {
// Each tag used by a step in kSteps appears in this list, so the next fill removes any node an
// earlier fill added.
constexpr int kContentTags[] = {1001, 1002, 1003, 1011, 1012, 1013, 1014, 1021, 1022, 1031, 1032,
                                1101, 1102, 1201, 1202, 1203, 1301, 2001, 3001, 4001, 4002,
                                5001, 5002, 5003, 5004, 5005, 5006, 5007,
                                6001, 6002, 6003, 6004, 6005, 7001, 9001, 9002, 9003};

// Creatures sit at z 1 and words at z 10, above them. A few steps give their own z: the elephant
// uses 2, the dinosaur 4, and the crocodile eggs 1 to 3.
constexpr int kCreatureZ = 1;
constexpr int kWordZ = 10;

/// The nodes a fill has made so far, by tag; links look their partners up here.
class Made {
public:
    // A second node with the same tag replaces the first one in the map.
    void add(int tag, VXNode* node) { nodes_[tag] = node; }
    /// The node made with tag when it is a T; null when it was left out or is something else.
    template <class T>
    T* get(int tag) const {
        auto it = nodes_.find(tag);
        // The dynamic_cast makes the lookup type-checked. For example, on page 12 tag 1001 is a
        // plain VXSprite, so get<VXSprite>(1001) finds it, while asking for a creature type at
        // that tag would answer null.
        return it == nodes_.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

private:
    // Raw pointers, valid while the layer holds the nodes during the fill.
    std::map<int, VXNode*> nodes_;  // held by the layer
};

using Maker = Ref<VXSprite> (*)();
using Link = void (*)(const Made& made);

/// One step of a page's list: a node to make, place and add, or (maker null) links to set.
struct Step {
    int page;
    Maker make;
    float x = 0, y = 0;  // design point
    int z = 0;
    int tag = 0;
    // For a node step, the link runs right after the node is added, or before the add when
    // linkBeforeAdd is set. For a link-only step, it runs when the walk reaches the step.
    Link link = nullptr;         // links set once this step's node is added (or, maker null, now)
    bool linkBeforeAdd = false;  // set the links after placing the node but before adding it
    CGPoint anchor = CGPointMake(0.5f, 0.5f);
};

// Builds a link-only step: the maker is null and x, y, z and tag are zero.
Step links(int page, Link link) { return Step{page, nullptr, 0, 0, 0, 0, link}; }

// The page table, pages in order, each page's nodes in the order they are added.
const Step kSteps[] = {
    {1, []() -> Ref<VXSprite> { return Animal::spriteWithFile("gzhu%d.png", 4, 0.3f, "gzhu_%d.png", 7, 0.3f, 0.1f, "zhuchif.mp3"); },
     550, 300, kCreatureZ, 1001},
    {1, []() -> Ref<VXSprite> { return Muzhu::spriteWithFile("mzhu1.png"); }, 250, 270, kCreatureZ, 1002},
    {1, []() -> Ref<VXSprite> { return Tiane::spriteWithFile("e1.png"); }, 900, 200, kCreatureZ, 1003},
    {1, []() -> Ref<VXSprite> { return Word::spriteWithFile("zhu", "zhu"); }, 520, 480, kWordZ, 9001},
    {1, []() -> Ref<VXSprite> { return Word::spriteWithFile("e", "e"); }, 900, 410, kWordZ, 9002},

    {2, []() -> Ref<VXSprite> { return Shuiwen::spriteWithFile("shuiwenClk.png"); }, 700, 420, kCreatureZ, 1001},
    {2, []() -> Ref<VXSprite> { return Mianyang::spriteWithFile("mianyang1.png"); }, 250, 230, kCreatureZ, 1031},
    {2, []() -> Ref<VXSprite> { return Chongzi::spriteWithFile("chong1.png"); }, 400, 80, kCreatureZ, 1032},
    links(2,
          [](const Made& made) {
              // Both sides are wired, and each is guarded. A partner whose image was missing
              // reaches the other side as null.
              auto* sheep = made.get<Mianyang>(1031);
              auto* worm = made.get<Chongzi>(1032);
              if (sheep) sheep->setChong(worm);
              if (worm) worm->setYang(sheep);
          }),
    {2, []() -> Ref<VXSprite> { return Word::spriteWithFile("yang", "yang"); }, 280, 440, kWordZ, 9001},

    {3, []() -> Ref<VXSprite> { return Niu::spriteWithFile("niu1.png"); }, 50, 400, kCreatureZ, 1201},
    {3, []() -> Ref<VXSprite> { return Niu2::spriteWithFile("niuhou.png"); }, 120, 380, kCreatureZ, 1202},
    {3, []() -> Ref<VXSprite> { return Niu3::spriteWithFile("niuqian.png"); }, -35, 440, kCreatureZ, 1203},
    links(3,
          [](const Made& made) {
              // The rear and the front each get the cow and each other. The cow itself gets no
              // pointers here.
              auto* cow = made.get<Niu>(1201);
              auto* rear = made.get<Niu2>(1202);
              auto* front = made.get<Niu3>(1203);
              if (rear) {
                  rear->setNiu(cow);
                  rear->setNiu3(front);
              }
              if (front) {
                  front->setNiu(cow);
                  front->setNiu2(rear);
              }
          }),
    {3, []() -> Ref<VXSprite> { return Daishu::spriteWithFile("daishu1.png"); }, 600, 280, kCreatureZ, 1101},
    {3, []() -> Ref<VXSprite> { return Koudai::spriteWithFile("koudai.png"); }, 590, 210, kCreatureZ, 1102},
    links(3,
          [](const Made& made) {
              // The kangaroo and its pouch are wired to each other, and a missing one reaches the
              // other as null.
              auto* kangaroo = made.get<Daishu>(1101);
              auto* pouch = made.get<Koudai>(1102);
              if (kangaroo) kangaroo->setKoudai(pouch);
              if (pouch) pouch->setDs(kangaroo);
          }),
    {3, []() -> Ref<VXSprite> { return Word::spriteWithFile("nainiu", "niu"); }, 70, 580, kWordZ, 9001},
    {3, []() -> Ref<VXSprite> { return Word::spriteWithFile("daishu", "daishu"); }, 590, 520, kWordZ, 9002},

    {4, []() -> Ref<VXSprite> { return Animal::spriteWithFile("changjinglu%d.png", 0, 0, "changjinglu%d.png", 7, 0.3f, 0.1f, "changjinglu.mp3"); },
     490, 370, kCreatureZ, 1001},
    {4, []() -> Ref<VXSprite> { return Shizi::spriteWithFile("shizi1.png"); }, 800, 280, kCreatureZ, 1002},
    {4, []() -> Ref<VXSprite> { return Word::spriteWithFile("changjinglu", "changjinglu"); }, 490, 590, kWordZ, 9001},
    {4, []() -> Ref<VXSprite> { return Word::spriteWithFile("shizi", "shizi"); }, 780, 530, kWordZ, 9002},

    {5, []() -> Ref<VXSprite> { return Animal::spriteWithFile("ghouzi%d.png", 4, 0.3f, "ghouzi_%d.png", 11, 0.3f, 0.1f); },
     800, 500, kCreatureZ, 1001},
    {5, []() -> Ref<VXSprite> { return Word::spriteWithFile("houzi", "houzi"); }, 640, 600, kWordZ, 9001},

    {6, []() -> Ref<VXSprite> { return Animal::spriteWithFile("mhouzi%d.png", 4, 0.3f, "mhouzi_%d.png", 8, 0.3f, 0.1f, "changjinglu.mp3"); },
     260, 548, kCreatureZ, 1001},
    {6, []() -> Ref<VXSprite> { return Tuzi::spriteWithFile("tuzi1.png"); }, 676, 216, kCreatureZ, 1002},
    {6, []() -> Ref<VXSprite> { return Word::spriteWithFile("tuzi", "tuzi"); }, 676, 400, kWordZ, 9001},

    {7, []() -> Ref<VXSprite> { return Daxiang::spriteWithFile("daxiang1.png"); }, 395, 350, 2, 1001},
    {7, []() -> Ref<VXSprite> { return Word::spriteWithFile("daxiang", "daxiang"); }, 400, 600, kWordZ, 9001},

    {8, []() -> Ref<VXSprite> { return Hema::spriteWithFile("hema1.png"); }, 700, 230, kCreatureZ, 1021},
    {8, []() -> Ref<VXSprite> { return VXSprite::spriteWithFile("heye.png"); }, 200, 170, kCreatureZ, 1002},
    {8, []() -> Ref<VXSprite> { return Qingwa::spriteWithFile("qingwa1.png"); }, 200, 200, kCreatureZ, 1022},
    links(8,
          [](const Made& made) {
              // The frog's links come in three steps, each placed after its partner's node: the
              // hippo here, the flying bug after tag 7001 is made, and the word after tag 9001 is
              // made.
              auto* frog = made.get<Qingwa>(1022);
              auto* hippo = made.get<Hema>(1021);
              if (frog) frog->setHema(hippo);
              if (hippo) hippo->setQw(frog);
          }),
    {8, []() -> Ref<VXSprite> { return Feichong::spriteWithFile("fchong.png"); }, 251, 263, kCreatureZ, 7001},
    links(8,
          [](const Made& made) {
              // The frog gets the bug, or null when the bug's image was missing.
              if (auto* frog = made.get<Qingwa>(1022)) frog->setFc(made.get<Feichong>(7001));
          }),
    {8, []() -> Ref<VXSprite> { return Word::spriteWithFile("qingwa", "qingwa"); }, 200, 340, kWordZ, 9001},
    {8, []() -> Ref<VXSprite> { return Word::spriteWithFile("hema", "hema"); }, 700, 480, kWordZ, 9002},
    links(8,
          [](const Made& made) {
              // Reads tag 9001, which on this page is the frog's word "qingwa", not the hippo's
              // word at 9002.
              if (auto* frog = made.get<Qingwa>(1022)) frog->setWord(made.get<Word>(9001));
          }),

    {9, []() -> Ref<VXSprite> { return Animal::spriteWithFile("eyu%d.png", 0, 0, "eyu%d.png", 6, 0.3f, 0.1f); },
     350, 180, kCreatureZ, 1001},
    {9, []() -> Ref<VXSprite> { return Eyudan1::spriteWithFile("eyudan1_1.png"); }, 340, 160, 2, 6001},
    {9, []() -> Ref<VXSprite> { return Eyudan1::spriteWithFile("eyudan1_1.png"); }, 370, 140, 3, 6002},
    {9, []() -> Ref<VXSprite> { return Eyudan2::spriteWithFile("eyudan2_1.png"); }, 400, 150, 2, 6003},
    {9, []() -> Ref<VXSprite> { return Eyudan3::spriteWithFile("eyudan3_1.png"); }, 360, 160, 1, 6004, nullptr, false,
     CGPointMake(0.5f, 0)},
    {9, []() -> Ref<VXSprite> { return Eyudan2::spriteWithFile("eyudan2_1.png"); }, 390, 165, 1, 6005},
    {9, []() -> Ref<VXSprite> { return Word::spriteWithFile("eyu", "eyu"); }, 340, 400, kWordZ, 9001},

    {10, []() -> Ref<VXSprite> { return VXSprite::spriteWithFile("shitou.png"); }, 320, 200, kCreatureZ, 1001},
    {10, []() -> Ref<VXSprite> { return Laohu::spriteWithFile("laohu1.png"); }, 240, 320, kCreatureZ, 1002},
    {10, []() -> Ref<VXSprite> { return Word::spriteWithFile("laohu", "laohu"); }, 220, 570, kWordZ, 9001},

    {11, []() -> Ref<VXSprite> { return Konglong::spriteWithFile("konglong1.png"); }, 550, 300, 4, 1001},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 310, 240, kCreatureZ, 5001},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 375, 240, kCreatureZ, 5002},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 270, 180, kCreatureZ, 5003},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 335, 180, kCreatureZ, 5004},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 400, 180, kCreatureZ, 5005},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 330, 130, kCreatureZ, 5006},
    {11, []() -> Ref<VXSprite> { return Konglongdan::spriteWithFile("kldan1_1.png"); }, 395, 130, kCreatureZ, 5007},
    {11, []() -> Ref<VXSprite> { return Word::spriteWithFile("konglong", "konglong"); }, 550, 540, kWordZ, 9001},

    {12, []() -> Ref<VXSprite> { return VXSprite::spriteWithFile("luotuo1.png"); }, 730, 240, kCreatureZ, 1001},
    {12, []() -> Ref<VXSprite> { return Luotuodianji::spriteWithFile("dianji.png"); }, 630, 290, kCreatureZ, 3001,
     [](const Made& made) {
         // With linkBeforeAdd set, the zone gets the camel sprite (tag 1001, a plain sprite) after
         // it has been placed but before it is added to the layer.
         if (auto* zone = made.get<Luotuodianji>(3001)) zone->setLuotuo(made.get<VXSprite>(1001));
     },
     true},
    {12, []() -> Ref<VXSprite> { return Word::spriteWithFile("luotuo", "luotuo"); }, 690, 530, kWordZ, 9001},

    {15, []() -> Ref<VXSprite> { return Qie::spriteWithFlag(1); }, 400, 300, kCreatureZ, 1001},
    {15, []() -> Ref<VXSprite> { return Qie::spriteWithFlag(2); }, 580, 300, kCreatureZ, 1301},
    {15, []() -> Ref<VXSprite> { return Qie::spriteWithFlag(3); }, 750, 300, kCreatureZ, 1003},
    {15, []() -> Ref<VXSprite> { return Word::spriteWithFile("qie", "qie"); }, 580, 470, kWordZ, 9001},
    links(15,
          [](const Made& made) {
              // Only the middle penguin (flag 2, tag 1301) gets the word. The other two keep tags
              // 1001 and 1003.
              if (auto* penguin = made.get<Qie>(1301)) penguin->setWord(made.get<Word>(9001));
          }),

    {16, []() -> Ref<VXSprite> { return Gou::spriteWithFile("gou1.png"); }, 640, 310, kCreatureZ, 1012},
    {16, []() -> Ref<VXSprite> { return Mao::spriteWithFile("mao1.png"); }, 390, 200, kCreatureZ, 1011},
    {16, []() -> Ref<VXSprite> { return Laoshu::spriteWithFile("shu1.png"); }, 890, 165, kCreatureZ, 1013},
    {16, []() -> Ref<VXSprite> { return Rou::spriteWithFile("xiangchang.png"); }, 640, 150, kCreatureZ, 1014},
    links(16,
          [](const Made& made) {
              // All four are wired to one another, each getting the other three. Any that is
              // missing reaches the others as null.
              auto* dog = made.get<Gou>(1012);
              auto* cat = made.get<Mao>(1011);
              auto* mouse = made.get<Laoshu>(1013);
              auto* sausage = made.get<Rou>(1014);
              if (cat) {
                  cat->setGou(dog);
                  cat->setLaoshu(mouse);
                  cat->setRou(sausage);
              }
              if (mouse) {
                  mouse->setMao(cat);
                  mouse->setGou(dog);
                  mouse->setRou(sausage);
              }
              if (dog) {
                  dog->setLaoshu(mouse);
                  dog->setMao(cat);
                  dog->setRou(sausage);
              }
              if (sausage) {
                  sausage->setMao(cat);
                  sausage->setGou(dog);
                  sausage->setLaoshu(mouse);
              }
          }),
    {16, []() -> Ref<VXSprite> { return Word::spriteWithFile("gou", "gou"); }, 640, 550, kWordZ, 9001},
    {16, []() -> Ref<VXSprite> { return Word::spriteWithFile("mao", "mao"); }, 390, 380, kWordZ, 9002},
    {16, []() -> Ref<VXSprite> { return Word::spriteWithFile("laoshu", "laoshu"); }, 940, 260, kWordZ, 9003},
};
}  // namespace

// A view over the static tag array, valid for the whole program.
std::span<const int> PageContents::contentTags() { return kContentTags; }

void PageContents::cleanup(VXNode* layer, int tag) {
    if (!layer) return;
    // Holding a reference keeps the node alive until its actions are stopped and its removal has
    // finished.
    Ref<VXNode> child = layer->getChildByTag(tag);  // held until its removal is over
    if (!child) return;
    // Actions are stopped before the node leaves the layer.
    child->stopAllActions();
    child->removeFromParentAndCleanup(true);
}

void PageContents::fillPage(int page, VXNode* layer) {
    // Runs even when layer is null, and it runs before the previous page's children are removed.
    VXTextureCache::sharedTextureCache()->removeUnusedTextures();
    if (!layer) return;
    for (int tag : kContentTags) cleanup(layer, tag);

    // A fresh Made for each fill, so links can never reach nodes from an earlier page.
    Made made;
    for (const Step& step : kSteps) {
        // A page with no steps, such as 13 or 14, is left with all its tagged children removed and
        // nothing added.
        if (step.page != page) continue;
        if (!step.make) {
            step.link(made);
            continue;
        }
        Ref<VXSprite> node = step.make();
        // A skipped node is never recorded in Made, so the links that follow see null in its
        // place.
        if (!node) continue;  // its image is missing
        node->setAnchorPoint(step.anchor);
        // The step's coordinates are design units, converted to points by designPoint.
        node->setPosition(designPoint(step.x, step.y));
        made.add(step.tag, node.get());
        if (step.link && step.linkBeforeAdd) step.link(made);
        // The tag is set here so that cleanup can find the node on the next fill.
        layer->addChild(node, step.z, step.tag);
        if (step.link && !step.linkBeforeAdd) step.link(made);
    }
}
