// The feature-module pattern written once: a feature lists its methods in one table, and these
// macros expand it into the service interface, the proxy's imp_/_ members and dispatch switch,
// and the host's client-side service object; the logic's routing comes from its event table.
//
// A feature X keeps the names of the pattern: ISvcBase<X>, CAbstSvcBase<X>, CLogicBase<X>, the
// method table TAVREL_METHODS_<X> and the logic's event table TAVREL_EVENTS_<X>.
//
// Method table: one M(X, id, name, kind, argument types before the caller id...) per method, in
// declaration order (the interface's slot order); ids need not follow the positions. The kinds
// are the packing rules (implemented in namespace Tavrel::Pack):
//   None       no argument                       no record (NULL)
//   Str        one String                        a new String, allocated under "String"
//   Value(T)   one number, bool or enumeration   a new Metatype<T>, under "Metatype"
//   Copy(R)    one record, by reference/pointer  a new copy of it, under R's class name
//   Clone(R)   one R* with clone()               the clone
//   Inv(R)     two or more arguments             a new R with the arguments in its members
//   Kind(K)    a packing struct K of the feature's own, with pack() and unpack() as below
//   Manual     imp_<name> and _<name> are written by hand beside the table (virtual imp_,
//              untyped _, a record under another name ...); the table still gives the
//              interface method, the dispatch case and the client forwarder
// A NULL pointer argument, or a record that cannot be allocated, sends nothing: imp_ returns 0.
// An argument type with a comma in it (a Map2 with its comparator) needs a typedef.
// Inv(R) records name their members once, in argument order, with TAVREL_INV_FIELDS(m_a, ...).
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "containers/Metatype.h"
#include "features/framework/FeatureNames.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/service/CBaseData.h"
#include "platform/framework/service/CBaseLogic.h"
#include "platform/framework/service/CBaseService.h"
#include "platform/framework/service/IBaseService.h"
#include "platform/framework/service/IEventListener.h"

// ---------------------------------------------------------------------------------------------
// Preprocessor helpers: argument lists p1, p2, ... from a list of types.

#define TAVREL_PP_CAT(a, b) TAVREL_PP_CAT_I(a, b)
#define TAVREL_PP_CAT_I(a, b) a##b
#define TAVREL_PP_NARGS(...) TAVREL_PP_NARGS_I(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define TAVREL_PP_NARGS_I(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N

// "T1 p1, T2 p2, " (each parameter followed by a comma: the caller id comes last).
#define TAVREL_PP_PARAMS(...) TAVREL_PP_CAT(TAVREL_PP_PARAMS_, TAVREL_PP_NARGS(__VA_ARGS__))(__VA_ARGS__)
#define TAVREL_PP_PARAMS_0()
#define TAVREL_PP_PARAMS_1(a) a p1,
#define TAVREL_PP_PARAMS_2(a, b) a p1, b p2,
#define TAVREL_PP_PARAMS_3(a, b, c) a p1, b p2, c p3,
#define TAVREL_PP_PARAMS_4(a, b, c, d) a p1, b p2, c p3, d p4,
#define TAVREL_PP_PARAMS_5(a, b, c, d, e) a p1, b p2, c p3, d p4, e p5,
#define TAVREL_PP_PARAMS_6(a, b, c, d, e, f) a p1, b p2, c p3, d p4, e p5, f p6,
#define TAVREL_PP_PARAMS_7(a, b, c, d, e, f, g) a p1, b p2, c p3, d p4, e p5, f p6, g p7,
#define TAVREL_PP_PARAMS_8(a, b, c, d, e, f, g, h) a p1, b p2, c p3, d p4, e p5, f p6, g p7, h p8,

// "p1, p2, " (trailing commas) and ", p1, p2" (leading commas).
#define TAVREL_PP_ARGS(...) TAVREL_PP_CAT(TAVREL_PP_ARGS_, TAVREL_PP_NARGS(__VA_ARGS__))
#define TAVREL_PP_ARGS_0
#define TAVREL_PP_ARGS_1 p1,
#define TAVREL_PP_ARGS_2 p1, p2,
#define TAVREL_PP_ARGS_3 p1, p2, p3,
#define TAVREL_PP_ARGS_4 p1, p2, p3, p4,
#define TAVREL_PP_ARGS_5 p1, p2, p3, p4, p5,
#define TAVREL_PP_ARGS_6 p1, p2, p3, p4, p5, p6,
#define TAVREL_PP_ARGS_7 p1, p2, p3, p4, p5, p6, p7,
#define TAVREL_PP_ARGS_8 p1, p2, p3, p4, p5, p6, p7, p8,
#define TAVREL_PP_LARGS(...) TAVREL_PP_CAT(TAVREL_PP_LARGS_, TAVREL_PP_NARGS(__VA_ARGS__))
#define TAVREL_PP_LARGS_0
#define TAVREL_PP_LARGS_1 , p1
#define TAVREL_PP_LARGS_2 , p1, p2
#define TAVREL_PP_LARGS_3 , p1, p2, p3
#define TAVREL_PP_LARGS_4 , p1, p2, p3, p4
#define TAVREL_PP_LARGS_5 , p1, p2, p3, p4, p5
#define TAVREL_PP_LARGS_6 , p1, p2, p3, p4, p5, p6
#define TAVREL_PP_LARGS_7 , p1, p2, p3, p4, p5, p6, p7
#define TAVREL_PP_LARGS_8 , p1, p2, p3, p4, p5, p6, p7, p8

namespace Tavrel {

// ---------------------------------------------------------------------------------------------
// The packing kinds. pack() builds the record handed to invoke (false: nothing can be sent);
// unpack() calls fn with the arguments read back from the record, or does nothing when the
// record is missing.
namespace Pack {

struct None {
    static bool pack(Object*& out)
    {
        out = NULL;
        return true;
    }
    template <class F>
    static void unpack(Object*, F&& fn)
    {
        fn();
    }
};

struct Str {
    static bool pack(Object*& out, const String& text)
    {
        out = new String(text); // the framework frees this record after dispatch
        return out != NULL;
    }
    template <class P1, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record != NULL) {
            fn(*static_cast<String*>(record));
        }
    }
};

// T is the boxed type; an enumeration travels as its unsigned int or int value.
template <class T>
struct Value {
    template <class A>
    static bool pack(Object*& out, const A& value)
    {
        out = new Metatype<T>(static_cast<T>(value)); // freed by the framework after dispatch
        return out != NULL;
    }
    template <class P1, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record != NULL) {
            fn(static_cast<typename std::decay<P1>::type>(static_cast<Metatype<T>*>(record)->getValue()));
        }
    }
};

// The argument is copy-constructed whole into a new R; a NULL pointer argument sends nothing.
template <class R>
struct Copy {
    static bool pack(Object*& out, const R& value)
    {
        out = new R(value); // freed by the framework after dispatch
        return out != NULL;
    }
    static bool pack(Object*& out, const R* value)
    {
        out = value != NULL ? new R(*value) : NULL;
        return out != NULL;
    }
    template <class P1, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record == NULL) {
            return;
        }
        if constexpr (std::is_pointer<P1>::value) {
            fn(static_cast<R*>(record));
        } else {
            fn(*static_cast<R*>(record));
        }
    }
};

// The argument's clone() travels; a NULL argument sends nothing.
template <class R>
struct Clone {
    static bool pack(Object*& out, const R* value)
    {
        out = value != NULL ? value->clone() : NULL;
        return out != NULL;
    }
    template <class P1, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record != NULL) {
            fn(static_cast<R*>(record));
        }
    }
};

// Two or more arguments copied into the members of a new R, in argument order.
template <class R>
struct Inv {
    template <class... A>
    static bool pack(Object*& out, const A&... args)
    {
        R* record = new R(); // freed by the framework after dispatch
        if (record == NULL) {
            out = NULL;
            return false;
        }
        record->tie() = std::forward_as_tuple(args...);
        out = record;
        return true;
    }
    template <class... P, class F>
    static void unpack(Object* record, F&& fn)
    {
        if (record != NULL) {
            std::apply(fn, static_cast<R*>(record)->tie());
        }
    }
};

// Marks a method whose imp_ and _ are written by hand.
struct Manual {
};

// imp_<method>: pack, then invoke; 0 when no record could be built (nothing is sent).
template <class K, class... A>
unsigned int invokePacked(CBaseService* proxy, unsigned int methodId, const char* proxyName,
                          const char* methodName, const A&... args)
{
    Object* record = NULL;
    if (!K::pack(record, args...)) {
        CLog::error2(L"Tavrel", L"%hs::imp_%hs: no record, nothing sent", proxyName, methodName);
        return 0;
    }
    return proxy->invoke(methodId, record);
}

} // namespace Pack
} // namespace Tavrel

// The members of an Inv<R> record, in argument order.
#define TAVREL_INV_FIELDS(...) \
    auto tie() { return std::tie(__VA_ARGS__); }

// ---------------------------------------------------------------------------------------------
// Kind tokens of the tables: None, Str, Value(T), Copy(R), Clone(R), Inv(R), Manual.

#define TAVREL_KIND_TYPE_(kind) TAVREL_PP_CAT(TAVREL_KIND_TYPE_, kind)
#define TAVREL_KIND_TYPE_None ::Tavrel::Pack::None
#define TAVREL_KIND_TYPE_Str ::Tavrel::Pack::Str
#define TAVREL_KIND_TYPE_Value(T) ::Tavrel::Pack::Value<T>
#define TAVREL_KIND_TYPE_Copy(R) ::Tavrel::Pack::Copy<R>
#define TAVREL_KIND_TYPE_Clone(R) ::Tavrel::Pack::Clone<R>
#define TAVREL_KIND_TYPE_Inv(R) ::Tavrel::Pack::Inv<R>
#define TAVREL_KIND_TYPE_Kind(K) K

#define TAVREL_KIND_MANUAL_None 0
#define TAVREL_KIND_MANUAL_Str 0
#define TAVREL_KIND_MANUAL_Value(T) 0
#define TAVREL_KIND_MANUAL_Copy(R) 0
#define TAVREL_KIND_MANUAL_Clone(R) 0
#define TAVREL_KIND_MANUAL_Inv(R) 0
#define TAVREL_KIND_MANUAL_Kind(K) 0
#define TAVREL_KIND_MANUAL_Manual 1
// GEN_<0|1>: expands its generated form only for the table's own kinds (0), not for Manual (1).
#define TAVREL_IF_GENERATED_(kind, ...) TAVREL_PP_CAT(TAVREL_IF_GENERATED_, TAVREL_KIND_MANUAL_##kind)(__VA_ARGS__)
#define TAVREL_IF_GENERATED_0(...) __VA_ARGS__
#define TAVREL_IF_GENERATED_1(...)

// ---------------------------------------------------------------------------------------------
// Service interface ISvcBase<X>, inside the class body:
//     class ISvcBaseXxx : public IBaseService { public: TAVREL_SERVICE_INTERFACE(Xxx) };

#define TAVREL_SERVICE_INTERFACE(X)        \
    static ::Tavrel::String NAME;          \
    using ::Tavrel::IBaseService::connect; \
    TAVREL_METHODS_##X(TAVREL_IFACE_METHOD_, X)
#define TAVREL_IFACE_METHOD_(X, id, name, kind, ...) \
    virtual unsigned int name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId) = 0;

// ---------------------------------------------------------------------------------------------
// Service proxy CAbstSvcBase<X>: TAVREL_PROXY_DECLARE(X) inside the class body (it leaves the
// class in its protected section), TAVREL_PROXY_DEFINE(X) once in the feature's .cpp.

#define TAVREL_PROXY_DECLARE(X) TAVREL_PROXY_DECLARE_WITH_(X, TAVREL_PROXY_MEMBER_)
// The same with every generated imp_ virtual, in the table's order.
#define TAVREL_PROXY_DECLARE_VIRTUAL(X) TAVREL_PROXY_DECLARE_WITH_(X, TAVREL_PROXY_VMEMBER_)

#define TAVREL_PROXY_DECLARE_WITH_(X, MEMBER)                                                      \
public:                                                                                           \
    CAbstSvcBase##X();                                                                            \
    virtual ~CAbstSvcBase##X();                                                                   \
    static CAbstSvcBase##X* getInstance();                                                        \
    static ISvcBase##X* getService();                                                             \
    void registerImpService(ISvcBase##X* impService);                                             \
    /* The registered implementation, NULL when none (the plug-in's teardown compares it). */   \
    ISvcBase##X* getImpService() const { return m_pImpService; }                                  \
    /* The host installs its client-side service object here; nothing in the system calls it. */ \
    void setService(ISvcBase##X* service) { m_pService = service; }                               \
    virtual bool onDispatchServiceMethod(unsigned int methodId, unsigned int callerId,            \
                                         ::Tavrel::Object* record) override;                      \
    virtual bool checkError(::Tavrel::Object* record) override;                                   \
    TAVREL_METHODS_##X(MEMBER, X)                                                                 \
                                                                                                  \
protected:                                                                                        \
    ISvcBase##X* m_pImpService; /* not owned: the registered implementation */                   \
    ISvcBase##X* m_pService;    /* not owned: the host's client-side service object */           \
    static CAbstSvcBase##X* s_pInstance;

#define TAVREL_PROXY_MEMBER_(X, id, name, kind, ...)                                \
    TAVREL_IF_GENERATED_(kind,                                                       \
        unsigned int imp_##name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId); \
        void _##name(unsigned int callerId, ::Tavrel::Object* record);)

#define TAVREL_PROXY_VMEMBER_(X, id, name, kind, ...)                                      \
    TAVREL_IF_GENERATED_(kind,                                                               \
        virtual unsigned int imp_##name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int callerId); \
        void _##name(unsigned int callerId, ::Tavrel::Object* record);)

#define TAVREL_PROXY_DEFINE(X)                                                                    \
    CAbstSvcBase##X* CAbstSvcBase##X::s_pInstance = NULL;                                         \
    CAbstSvcBase##X::CAbstSvcBase##X() : ::Tavrel::CBaseService(), m_pImpService(NULL), m_pService(NULL) \
    {                                                                                             \
        s_pInstance = this;                                                                       \
    }                                                                                             \
    CAbstSvcBase##X::~CAbstSvcBase##X() { s_pInstance = NULL; }                                   \
    CAbstSvcBase##X* CAbstSvcBase##X::getInstance() { return s_pInstance; }                       \
    ISvcBase##X* CAbstSvcBase##X::getService()                                                    \
    {                                                                                             \
        return s_pInstance != NULL ? s_pInstance->m_pService : NULL;                              \
    }                                                                                             \
    void CAbstSvcBase##X::registerImpService(ISvcBase##X* impService)                             \
    {                                                                                             \
        m_pImpService = impService;                                                               \
        setIBaseService(impService);                                                              \
    }                                                                                             \
    bool CAbstSvcBase##X::checkError(::Tavrel::Object* record)                                    \
    {                                                                                             \
        return ::Tavrel::Pattern::hasError(record);                                               \
    }                                                                                             \
    bool CAbstSvcBase##X::onDispatchServiceMethod(unsigned int methodId, unsigned int callerId,   \
                                                  ::Tavrel::Object* record)                       \
    {                                                                                             \
        switch (methodId) {                                                                       \
            TAVREL_METHODS_##X(TAVREL_PROXY_CASE_, X)                                             \
        default:                                                                                  \
            break;                                                                                \
        }                                                                                         \
        return ::Tavrel::CBaseService::onDispatchServiceMethod(methodId, callerId, record);       \
    }                                                                                             \
    TAVREL_METHODS_##X(TAVREL_PROXY_BODY_, X)

#define TAVREL_PROXY_CASE_(X, id, name, kind, ...) \
    case (id):                                     \
        _##name(callerId, record);                 \
        return true;

// The caller id given to imp_ is not used: the framework names the call by its own value.
#define TAVREL_PROXY_BODY_(X, id, name, kind, ...)                                                \
    TAVREL_IF_GENERATED_(kind,                                                                     \
    unsigned int CAbstSvcBase##X::imp_##name(TAVREL_PP_PARAMS(__VA_ARGS__) unsigned int)           \
    {                                                                                              \
        return ::Tavrel::Pack::invokePacked<TAVREL_KIND_TYPE_(kind)>(                              \
            this, (id), "CAbstSvcBase" #X, #name TAVREL_PP_LARGS(__VA_ARGS__));                    \
    }                                                                                              \
    void CAbstSvcBase##X::_##name(unsigned int callerId, ::Tavrel::Object* record)                \
    {                                                                                              \
        ISvcBase##X* impService = m_pImpService;                                                   \
        if (impService == NULL) {                                                                  \
            return; /* no implementation: the call is dropped, and still counts as handled */     \
        }                                                                                          \
        TAVREL_KIND_TYPE_(kind)::template unpack<__VA_ARGS__>(                                     \
            record, [impService, callerId](auto&&... args) { impService->name(args..., callerId); }); \
    })

// ---------------------------------------------------------------------------------------------
// Feature logic CLogicBase<X>. The event table lists the routed proxy events in test order:
//     #define TAVREL_EVENTS_Xxx(E, X) E(X, 0, onRspFuncA, CData_Rsp_Xxx_funcA) ...
// TAVREL_LOGIC_DECLARE(X) inside the class body declares createObject, getInstance, NAME,
// isReady, the routing and one handler per row (void handler(Record*), defined by the feature);
// TAVREL_LOGIC_DEFINE(X) in the .cpp defines all but the handlers. The feature writes its
// constructor (ending with s_pInstance = this), destructor (s_pInstance = NULL), initialize and
// unInitialize (with Pattern::startListening / stopListening, or TAVREL_LOGIC_DEFINE_LISTENING
// when it has no start-up or shut-down work of its own).

#define TAVREL_LOGIC_DECLARE(X)                                                                 \
public:                                                                                        \
    static ::Tavrel::String NAME;                                                              \
    /* A new logic, allocated under "CBaseLogic"; the host calls it once per feature. */       \
    static CLogicBase##X* createObject();                                                      \
    static CLogicBase##X* getInstance();                                                       \
    virtual bool isReady() override;                                                           \
    virtual void onDispatchEvent(::Tavrel::Object* sender, unsigned int eventId,               \
                                 ::Tavrel::Object* record) override;                           \
                                                                                               \
protected:                                                                                     \
    TAVREL_EVENTS_##X(TAVREL_LOGIC_HANDLER_DECL_, X)                                           \
    static CLogicBase##X* s_pInstance;

#define TAVREL_LOGIC_HANDLER_DECL_(X, id, handler, Record) void handler(Record* record);

#define TAVREL_LOGIC_DEFINE(X)                                                                  \
    CLogicBase##X* CLogicBase##X::s_pInstance = NULL;                                          \
    CLogicBase##X* CLogicBase##X::createObject() { return new CLogicBase##X(); }               \
    CLogicBase##X* CLogicBase##X::getInstance() { return s_pInstance; }                        \
    bool CLogicBase##X::isReady() { return TAVREL_CALL_SERVICE(CAbstSvcBase##X, isAvailable()); } \
    void CLogicBase##X::onDispatchEvent(::Tavrel::Object* sender, unsigned int eventId,        \
                                        ::Tavrel::Object* record)                              \
    {                                                                                          \
        TAVREL_EVENTS_##X(TAVREL_LOGIC_ROUTE_, X)                                              \
        ::Tavrel::CBaseLogic::onDispatchEvent(sender, eventId, record);                        \
    }

// Each test asks the proxy afresh; only the feature's own proxy is heard.
#define TAVREL_LOGIC_ROUTE_(X, id, handler, Record)                                   \
    if (eventId == static_cast<unsigned int>(id) &&                                  \
        ::Tavrel::Pattern::isSender(sender, CAbstSvcBase##X::getInstance())) {       \
        handler(static_cast<Record*>(record));                                       \
        return;                                                                      \
    }

// initialize and unInitialize of a logic with no start-up or shut-down work of its own.
#define TAVREL_LOGIC_DEFINE_LISTENING(X)                                                    \
    bool CLogicBase##X::initialize()                                                       \
    {                                                                                      \
        return ::Tavrel::Pattern::startListening(this, CAbstSvcBase##X::getInstance());    \
    }                                                                                      \
    void CLogicBase##X::unInitialize()                                                     \
    {                                                                                      \
        ::Tavrel::Pattern::stopListening(this, CAbstSvcBase##X::getInstance());            \
    }

// The call on Proxy's service object, with what it returns. Without a service object nothing is
// sent, the calling function and the call are logged, and the result is 0 (false for
// isAvailable).
#define TAVREL_CALL_SERVICE(Proxy, call)                                                        \
    (Proxy::getService() != NULL                                                                \
         ? Proxy::getService()->call                                                            \
         : (::Tavrel::Pattern::logNoService(__PRETTY_FUNCTION__, #call), decltype(Proxy::getService()->call)()))

// Whether Proxy has a service object, for an operation that must know before it starts; false
// is logged like a call that could not be made.
#define TAVREL_HAS_SERVICE(Proxy, what) \
    (Proxy::getService() != NULL || (::Tavrel::Pattern::logNoService(__PRETTY_FUNCTION__, what), false))

namespace Tavrel {
namespace Pattern {

// True when the record is a CBaseData whose error word is non-zero.
bool hasError(Object* record);

// The error of a call that TAVREL_CALL_SERVICE could not make: "Class::method: no service
// object, call not sent", from the compiler's name of the calling function.
void logNoService(const char* function, const char* call);

// True when sender is the given proxy (NULL matches nothing).
inline bool isSender(Object* sender, CBaseService* proxy)
{
    return proxy != NULL && sender == static_cast<Object*>(proxy);
}

// A proxy, a logic or a service object that is called may be missing: the call is tested, and a
// missing one does nothing. Listeners join and leave a proxy or a logic with these; a service
// object is called with TAVREL_CALL_SERVICE.
inline void addListener(CEventDispatcher* source, IEventListener* listener)
{
    if (source != NULL) {
        source->addEventListener(listener);
    }
}

inline void removeListener(CEventDispatcher* source, IEventListener* listener)
{
    if (source != NULL) {
        source->removeEventListener(listener);
    }
}

// CBaseLogic::initialize; only when it succeeds does the logic listen on the proxy. Returns the
// base's result; a logic with start-up work of its own does it after a true result.
bool startListening(CBaseLogic* logic, CBaseService* proxy);
// The logic stops listening on the proxy, then CBaseLogic::unInitialize. A logic with shut-down
// work of its own removes itself, does the work and calls CBaseLogic::unInitialize instead.
void stopListening(CBaseLogic* logic, CBaseService* proxy);

} // namespace Pattern
} // namespace Tavrel
