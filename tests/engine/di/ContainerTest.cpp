/*
 * Checks a container that builds objects from declared constructor arguments, picks bindings by
 * who asks, and explains failures in text. Small types list their needs through Inject; a test
 * binds them, resolves one, and compares addresses, stored values or error messages. Binding
 * merely records, so the order of Bind calls is free until a Resolve builds an object and, before
 * it, its arguments. Two of the types write to a shared list when destroyed, which the lifetime
 * test clears first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/di/Container.h"

using namespace engine;
using namespace engine::di;

namespace {

struct Levels {
    std::vector<int> targets;
};

class IFoodTarget {
public:
    virtual ~IFoodTarget() = default;
    virtual int Weight() const = 0;
};
class IScored {
public:
    virtual ~IScored() = default;
};

std::vector<std::string> destroyed;

class Belt {
public:
    ~Belt() { destroyed.push_back("~Belt"); }
};

class Session : public IFoodTarget, public IScored {
public:
    using Interfaces = engine::di::Interfaces<IFoodTarget, IScored>;
    using Inject = Ctor<Belt&, const Levels&, Container&>;
    // References are kept instead of copies, so a test can compare addresses with what the
    // container resolves. The belt must therefore outlive the session.
    Session(Belt& belt, const Levels& levels, Container& container)
        : belt(belt), levels(levels), container(container) {}
    ~Session() { destroyed.push_back("~Session"); }
    int Weight() const override { return levels.targets.front(); }
    Belt& belt;
    const Levels& levels;
    Container& container;
};

// Sees a template list that nobody else may see.
struct Templates {
    std::string name;
};
struct Factory {
    using Inject = Ctor<const Templates&>;
    explicit Factory(const Templates& t) : templates(t) {}
    const Templates& templates;
};
struct Stranger {
    using Inject = Ctor<const Templates&>;
    explicit Stranger(const Templates&) {}
};

struct Chicken;
struct Egg {
    using Inject = Ctor<Chicken&>;
    explicit Egg(Chicken&) {}
};
struct Chicken {
    using Inject = Ctor<Egg&>;
    explicit Chicken(Egg&) {}
};

// Returns the text of a ResolveError. Another exception type passes through and fails the calling
// test, and the fallback text contains none of the searched phrases, so a missing error fails the
// find check too.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ResolveError& e) {
        return e.what();
    }
    return "no ResolveError";
}

TEST(ContainerTest, CreatedObjectsGetConstructorArgumentsAndInterfacesAndSingleOnesAreShared) {
    destroyed.clear();
    {
        Container c;
        c.Bind<Levels>().FromValue(Levels{{40, 60}});
        c.BindInterfacesAndSelfTo<Session>().AsSingle();
        // Session is already bound although its Belt argument is not: nothing is built until the
        // Resolve below.
        c.Bind<Belt>().AsSingle();

        Session& session = c.Resolve<Session>();
        EXPECT_EQ(&c.Resolve<IFoodTarget>(), static_cast<IFoodTarget*>(&session));
        EXPECT_EQ(&c.Resolve<IScored>(), static_cast<IScored*>(&session));
        EXPECT_EQ(c.Resolve<const IFoodTarget&>().Weight(), 40);
        EXPECT_EQ(&session.belt, &c.Resolve<Belt>());
        // A value binding hands out one stored object even without AsSingle: the address held by
        // the session equals the one resolved here.
        EXPECT_EQ(&session.levels, &c.Resolve<Levels>());
        EXPECT_EQ(&session.container, &c);

        // Without AsSingle every resolve makes a new object.
        c.Bind<Templates>();
        EXPECT_NE(&c.Resolve<Templates>(), &c.Resolve<Templates>());
    }
    // The belt was created first (as the session's argument), so it goes last.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"~Session", "~Belt"}));
}

TEST(ContainerTest, BindOffersTheOwnTypeOnly) {
    Container c;
    c.Bind<Session>();
    // The query ignores const and reference, and it does not require the arguments to be bound:
    // Belt and Levels are missing here, yet the answer is true.
    EXPECT_TRUE(c.HasBinding<const Session&>());
    EXPECT_FALSE(c.HasBinding<IFoodTarget>());
    EXPECT_FALSE(c.HasBinding<IScored>());
}

TEST(ContainerTest, ConsumerRestrictedBindingsAreInvisibleToOtherConsumers) {
    Container c;
    c.Bind<Templates>().FromValue({"screens"}).WhenInjectedInto<Factory>();
    c.Bind<Factory>().AsSingle();
    c.Bind<Stranger>();

    EXPECT_EQ(c.Resolve<Factory>().templates.name, "screens");
    std::string strangerError = MessageOf([&] { c.Resolve<Stranger>(); });
    EXPECT_NE(strangerError.find("no binding of '(anonymous namespace)::Templates' for "
                                 "'(anonymous namespace)::Stranger'"),
              std::string::npos)
        << strangerError;
    EXPECT_NE(strangerError.find("only for '(anonymous namespace)::Factory'"), std::string::npos)
        << strangerError;
    EXPECT_NE(MessageOf([&] { c.Resolve<Templates>(); }).find("for a direct Resolve call"),
              std::string::npos);

    // A binding made for the consumer wins over one made for everyone.
    c.Bind<Templates>().FromValue({"everyone"});
    // typeid(Factory) plays the consumer, so both bindings are candidates and the restricted one
    // is taken instead of being reported as ambiguous. The direct call below sees just the
    // unrestricted one.
    EXPECT_EQ(c.ResolveFor<const Templates&>(typeid(Factory)).name, "screens");
    EXPECT_EQ(c.Resolve<Templates>().name, "everyone");
}

TEST(ContainerTest, ErrorsNameTheTypesInvolved) {
    Container c;
    c.Bind<Session>();
    c.Bind<Belt>();
    std::string missing = MessageOf([&] { c.Resolve<Session>(); });
    EXPECT_NE(
        missing.find("no binding of '(anonymous namespace)::Levels' for '(anonymous namespace)::Session'"),
        std::string::npos)
        << missing;

    c.Bind<Egg>();
    c.Bind<Chicken>();
    std::string cycle = MessageOf([&] { c.Resolve<Egg>(); });
    EXPECT_NE(
        cycle.find("circular dependency: (anonymous namespace)::Egg -> (anonymous namespace)::Chicken -> "
                   "(anonymous namespace)::Egg"),
        std::string::npos)
        << cycle;

    c.Bind<Levels>().FromValue({});
    c.Bind<Levels>().FromValue({});
    // Two unrestricted bindings of one type are accepted until somebody resolves it; neither the
    // first nor the last wins.
    EXPECT_NE(MessageOf([&] { c.Resolve<Levels>(); }).find("2 bindings of '(anonymous namespace)::Levels'"),
              std::string::npos);
}

}  // namespace
