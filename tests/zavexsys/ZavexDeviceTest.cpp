/*
 * Exercises the driver's control codes and its event queue in one process, without a kernel or a
 * service. ZavexDevice is built over a fake engine and a real EventQueue: the tests send codes to
 * the device, push events straight into the queue as an engine would, and compare the encoded
 * replies with the queue's counts. A process list is staged by one code and takes effect with
 * another, which also begins or ends a capture. Further tests drive the queue alone to pin down
 * what it drops, counts and keeps.
 */
#include <gtest/gtest.h>

#include <array>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "zavexsys/core/ZavexDevice.h"

using namespace zavexsys;

namespace {

// Stands in for a capturing engine. It makes no events and ignores the sink, so tests fill the
// queue themselves; it keeps each applied list and answers with a result the test can choose.
class RecordingEngine : public Engine {
public:
    int start(EventSink&) override { return 0; }
    void stop() override {}
    std::vector<std::uint32_t> serviceTable() override { return table; }
    int applyProcessList(std::span<const std::uint16_t> ids) override
    {
        // Copies the ids, because the span only views memory that may be gone when the test looks.
        // The list is recorded even when applyResult reports a failure.
        applied.emplace_back(ids.begin(), ids.end());
        return applyResult;
    }
    // Three entries make a reply of 2 + 3 * 4 = 14 bytes, so a buffer of 13 is one byte short. The
    // zero entry must come back like the others.
    std::vector<std::uint32_t> table{0x81001000, 0x81001080, 0};
    std::vector<std::vector<std::uint16_t>> applied;
    int applyResult = 0;
};

class ZavexDeviceTest : public ::testing::Test {
protected:
    DWORD call(DWORD code, std::span<const BYTE> input, std::span<BYTE> output)
    {
        // Starts from a value no test expects, so a length of 0 after a refusal must have been
        // written by the device.
        bytes = 0xFFFF;
        return device.control(code, input, output, bytes);
    }
    std::vector<BYTE> processList(std::vector<WORD> ids)
    {
        std::vector<BYTE> message(4 + 2 * ids.size());
        message.resize(EncodeProcessListMessage(ids, message));
        return message;
    }

    RecordingEngine engine;
    EventQueue queue;
    // Declared after the engine and the queue it is built from, since members are constructed in
    // this order and destroyed in reverse.
    ZavexDevice device{engine, queue};
    DWORD bytes = 0;
};

TEST_F(ZavexDeviceTest, MisusedCodesAreRefusedClearly)
{
    // As a follow-children value, four zero bytes are well formed, so that case can fail only
    // because the engine does not support it. Where a code takes no input, the same bytes are
    // simply unwanted input.
    std::array<BYTE, 4> four{};
    std::array<BYTE, 3> three{};
    std::array<BYTE, 1> one{};
    // Read as a number this is 2: neither 0 nor 1 for follow children, and fewer events than one
    // batch as a queue capacity.
    const std::array<BYTE, 4> two{2, 0, 0, 0};
    std::array<BYTE, 13> thirteen{};
    // Large enough that the cases using it in full are refused for their code or input, not for
    // lack of room.
    std::vector<BYTE> big(2048);
    struct Case {
        const char* what;
        DWORD code;
        std::span<const BYTE> input;
        std::span<BYTE> output;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown code", 0x8F000028, {}, big, ERROR_INVALID_FUNCTION},
        {"code of another device type", 0x00220004, {}, big, ERROR_INVALID_FUNCTION},
        {"service table with input", IOCTL_ZAVEX_GET_SERVICE_TABLE, four, big, ERROR_INVALID_PARAMETER},
        {"service table in too small a buffer", IOCTL_ZAVEX_GET_SERVICE_TABLE, {}, thirteen, ERROR_INSUFFICIENT_BUFFER},
        {"read with input", IOCTL_ZAVEX_READ_EVENTS, four, big, ERROR_INVALID_PARAMETER},
        {"read without room for the count", IOCTL_ZAVEX_READ_EVENTS, {}, one, ERROR_INSUFFICIENT_BUFFER},
        {"read parameter of 3 bytes", IOCTL_ZAVEX_SET_READ_PARAMETER, three, {}, ERROR_INVALID_PARAMETER},
        {"read parameter missing", IOCTL_ZAVEX_SET_READ_PARAMETER, {}, {}, ERROR_INVALID_PARAMETER},
        {"process list too short", IOCTL_ZAVEX_SET_PROCESS_LIST, one, {}, ERROR_INVALID_PARAMETER},
        {"process list whose count lies",
         IOCTL_ZAVEX_SET_PROCESS_LIST,
         std::span<const BYTE>(thirteen).first(6),
         {},
         ERROR_INVALID_PARAMETER},
        {"apply with input", IOCTL_ZAVEX_APPLY_PROCESS_LIST, four, {}, ERROR_INVALID_PARAMETER},
        {"statistics with input", IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, four, big, ERROR_INVALID_PARAMETER},
        {"statistics in too small a buffer",
         IOCTL_ZAVEX_GET_CAPTURE_STATISTICS,
         {},
         std::span<BYTE>(big).first(55),
         ERROR_INSUFFICIENT_BUFFER},
        {"follow children of 3 bytes", IOCTL_ZAVEX_SET_FOLLOW_CHILDREN, three, {}, ERROR_INVALID_PARAMETER},
        {"follow children with a value other than 0 or 1",
         IOCTL_ZAVEX_SET_FOLLOW_CHILDREN,
         std::span<const BYTE>(two),
         {},
         ERROR_INVALID_PARAMETER},
        {"follow children where the engine can't", IOCTL_ZAVEX_SET_FOLLOW_CHILDREN, four, {}, ERROR_NOT_SUPPORTED},
        {"queue capacity of 3 bytes", IOCTL_ZAVEX_SET_QUEUE_CAPACITY, three, {}, ERROR_INVALID_PARAMETER},
        {"queue capacity below a batch", IOCTL_ZAVEX_SET_QUEUE_CAPACITY, two, {}, ERROR_INVALID_PARAMETER},
        {"exec notices with input", IOCTL_ZAVEX_READ_EXEC_NOTICES, four, big, ERROR_INVALID_PARAMETER},
        {"exec notices without room for the count", IOCTL_ZAVEX_READ_EXEC_NOTICES, {}, one, ERROR_INSUFFICIENT_BUFFER},
    };
    // The cases hold spans, not copies, so this late write is seen by the table above. Six bytes
    // have room for the 4-byte head and one id only.
    thirteen[0] = 5; // a count of 5 in a 6-byte message
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.code, c.input, c.output), c.error) << c.what;
        // A refused call must also report that it wrote nothing.
        EXPECT_EQ(bytes, 0u) << c.what;
    }
    EXPECT_TRUE(engine.applied.empty());
}

TEST_F(ZavexDeviceTest, ServiceTableComesBackAsTheEngineGaveIt)
{
    std::vector<BYTE> reply(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    ASSERT_EQ(call(IOCTL_ZAVEX_GET_SERVICE_TABLE, {}, reply), ERROR_SUCCESS);
    EXPECT_EQ(bytes, 2u + 4 * 3);
    EXPECT_EQ(DecodeServiceTableReply(std::span(reply).first(bytes)), engine.table);
}

TEST_F(ZavexDeviceTest, TheListIsStagedAndAppliedAtOnce)
{
    const auto list = processList({100, 200});
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, list, {}), ERROR_SUCCESS);
    // Nothing reaches the engine until the apply. The second set below replaces the staged list
    // instead of adding to it, so only 300 arrives.
    EXPECT_TRUE(engine.applied.empty()) << "setting does not apply";
    const auto replaced = processList({300});
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, replaced, {}), ERROR_SUCCESS);
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    ASSERT_EQ(engine.applied.size(), 1u);
    EXPECT_EQ(engine.applied[0], (std::vector<std::uint16_t>{300}));

    // An empty list is a valid message made of the head alone. It is handed to the engine like any
    // other list and means watch nothing.
    const auto empty = processList({});
    EXPECT_EQ(empty.size(), 4u);
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, empty, {}), ERROR_SUCCESS);
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    EXPECT_TRUE(engine.applied.back().empty());

    // A negative errno from the engine has to come back as the matching Win32 error.
    engine.applyResult = -EPERM;
    EXPECT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_ACCESS_DENIED);
}

TEST_F(ZavexDeviceTest, ReadTakesWhatIsWaitingUpToWhatFitsAndDropsUnwatchedIds)
{
    // Even call numbers belong to process 200 and odd ones to 100, and the time is 1000 plus the
    // number, so each record shows its place in the queue.
    std::vector<CapturedEvent> events;
    for (std::uint16_t i = 0; i < 1300; ++i)
        events.push_back({i, static_cast<std::uint16_t>(i % 2 ? 100 : 200), 1000u + i});
    // No list has been applied yet, so nothing filters these events and the first read returns
    // both processes.
    queue.push(events);

    std::vector<BYTE> batch(ZAVEX_EVENT_BATCH_SIZE);
    ASSERT_EQ(call(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
    // A record takes 16 bytes after the 2-byte count, so 1249 of them fill 19986 bytes. The other
    // 51 events stay queued for the next read.
    ASSERT_EQ(EventBatchCount(batch), 1249);
    EXPECT_EQ(bytes, 2u + 16 * 1249);
    EXPECT_EQ(DecodeEventRecord(batch, 0), (EventRecord{0, 200, 1000}));
    EXPECT_EQ(DecodeEventRecord(batch, 1248), (EventRecord{1248, 200, 2248}));

    // Watching only 100 now: the rest of 200's events are not delivered.
    const auto list = processList({100});
    call(IOCTL_ZAVEX_SET_PROCESS_LIST, list, {});
    // Applying also filters what already waits: of the 51 events left, the 25 of process 200 go
    // and the 26 of process 100 stay.
    call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {});
    ASSERT_EQ(call(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
    ASSERT_EQ(EventBatchCount(batch), 26); // the odd ones of 1249..1299
    for (std::size_t i = 0; i < 26; ++i)
        EXPECT_EQ(DecodeEventRecord(batch, i).processId, 100);

    // An empty queue is no error; the reply is then the count alone.
    ASSERT_EQ(call(IOCTL_ZAVEX_READ_EVENTS, {}, batch), ERROR_SUCCESS);
    EXPECT_EQ(EventBatchCount(batch), 0);
    EXPECT_EQ(bytes, 2u);
}

// Asks through the device, not the queue, so the encoding of the reply is covered as well.
CaptureStatistics Statistics(ZavexDevice& device)
{
    std::vector<BYTE> reply(kCaptureStatisticsSize);
    DWORD bytes = 0;
    EXPECT_EQ(device.control(IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, {}, reply, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, kCaptureStatisticsSize);
    return DecodeCaptureStatistics(reply).value_or(CaptureStatistics{});
}

// A capture runs from the apply that starts watching to the one that stops;
// its counts start afresh and are kept as they stood when it stopped.
TEST_F(ZavexDeviceTest, EachCaptureIsCountedFromItsStartAndKeptAfterItsStop)
{
    const std::vector<CapturedEvent> three(3, CapturedEvent{1, 100, 5});
    const auto watch100 = processList({100});
    const auto watch100and200 = processList({100, 200});
    const auto none = processList({});
    // Room for exactly two records, 34 bytes, so that one of the three events pushed below stays
    // waiting.
    std::vector<BYTE> batch(2 + 16 * 2);

    EXPECT_EQ(Statistics(device), CaptureStatistics{}) << "before any capture";
    call(IOCTL_ZAVEX_SET_PROCESS_LIST, watch100, {});
    call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {});
    queue.push(three);
    queue.countLost(4);
    call(IOCTL_ZAVEX_READ_EVENTS, {}, batch); // takes 2
    call(IOCTL_ZAVEX_SET_PROCESS_LIST, watch100and200, {});
    call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}); // goes on: not a new capture
    const CaptureStatistics running = Statistics(device);
    // 3 pushed and 4 lost make 7 seen; 2 were delivered and 1 waits. The age depends on the clock,
    // so it is taken from the reading itself and in effect not compared.
    EXPECT_EQ(running, (CaptureStatistics{true, 7, 4, 0, 2, 1, running.oldestWaitingMs}));

    call(IOCTL_ZAVEX_SET_PROCESS_LIST, none, {});
    call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {});
    const CaptureStatistics stopped = Statistics(device);
    EXPECT_EQ(stopped, (CaptureStatistics{false, 7, 4, 0, 2, 1, stopped.oldestWaitingMs}))
        << "the one left unread at the stop is counted as waiting then";
    // The unread event is counted as waiting, yet it is gone from the queue, so the next capture
    // can't deliver it.
    EXPECT_EQ(queue.size(), 0u);

    call(IOCTL_ZAVEX_SET_PROCESS_LIST, watch100, {});
    call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {});
    // All counts are back at zero although the queue and the device are the same objects.
    EXPECT_EQ(Statistics(device), (CaptureStatistics{true, 0, 0, 0, 0, 0, 0})) << "the next capture starts afresh";
}

std::vector<std::uint16_t> CallsOf(const std::vector<CapturedEvent>& events)
{
    std::vector<std::uint16_t> calls;
    for (const auto& event : events)
        calls.push_back(event.callNumber);
    return calls;
}

// Makes events for the numbers from up to but not including to, all of process 100, with the
// number as the time. Calls(3, 6) gives 3, 4 and 5.
std::vector<CapturedEvent> Calls(std::uint16_t from, std::uint16_t to)
{
    std::vector<CapturedEvent> events;
    for (std::uint16_t call = from; call < to; ++call)
        events.push_back({call, 100, call});
    return events;
}

// Full, the queue lets its oldest events go for the newest, whether they
// come one batch at a time or in one batch larger than the whole queue.
TEST(EventQueue, TheOldestGiveWayToTheNewestAndEveryOneIsCounted)
{
    EventQueue queue(4);
    queue.beginCapture();
    queue.push(Calls(0, 3));
    // Six events meet a capacity of 4, so 0 and 1 are dropped and 2 to 5 remain.
    queue.push(Calls(3, 6));
    EXPECT_EQ(CallsOf(queue.take(2)), (std::vector<std::uint16_t>{2, 3}));
    // Events 4 and 5 still wait when ten more come. Of these twelve only 12 to 15 fit, so 4 to 11
    // are dropped, the first six of the new batch among them.
    queue.push(Calls(6, 16));
    EXPECT_EQ(CallsOf(queue.take(10)), (std::vector<std::uint16_t>{12, 13, 14, 15}));
    const CaptureStatistics statistics = queue.statistics();
    EXPECT_EQ(statistics.seen, 16u);
    EXPECT_EQ(statistics.delivered, 6u);
    // Two dropped by the second push and eight by the third; with the 6 delivered they make the 16
    // seen.
    EXPECT_EQ(statistics.droppedFromQueue, 10u);
    EXPECT_EQ(statistics.waiting, 0u);
    EXPECT_EQ(queue.losses().queueFull, 10u);
}

// However the watch list is emptied, the capture ends there, counting what it
// left unread; a later list starts the next one.
TEST(EventQueue, WatchingNothingEndsTheCaptureWithWhatWasLeftWaiting)
{
    EventQueue queue;
    queue.beginCapture();
    queue.push(Calls(0, 3));
    // An empty list ends the capture here without the device being involved. The three waiting
    // events are counted first and then removed.
    queue.keepOnly({});
    const CaptureStatistics ended = queue.statistics();
    EXPECT_FALSE(ended.capturing);
    EXPECT_EQ(ended.seen, 3u);
    EXPECT_EQ(ended.waiting, 3u);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_FALSE(queue.capturing());
}

TEST(EventQueue, TheOldestWaitingEventsAgeIsHowLongItHasWaited)
{
    EventQueue queue;
    queue.beginCapture();
    EXPECT_EQ(queue.statistics().oldestWaitingMs, 0u) << "nothing waits";
    // The moment of the push lies between before and after. Seen from before + 2500 ms the age is
    // at most 2500, seen from after + 2500 ms it is at least that. The second push is younger and
    // must not lower the age.
    const auto before = EventQueue::Clock::now();
    queue.push(Calls(0, 2));
    const auto after = EventQueue::Clock::now();
    queue.push(Calls(2, 4));
    constexpr auto kLater = std::chrono::milliseconds(2500);
    EXPECT_LE(queue.statistics(before + kLater).oldestWaitingMs, 2500u);
    EXPECT_GE(queue.statistics(after + kLater).oldestWaitingMs, 2500u);
}

TEST(EventQueue, OverflowIsCountedNotSilent)
{
    EventQueue queue(3);
    const std::vector<CapturedEvent> five(5, CapturedEvent{1, 2, 3});
    // Three of the five fit and two are dropped. No capture was begun, so losses() counts without
    // one.
    queue.push(five);
    queue.countLost(7);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.losses(), (EventQueue::Losses{2, 7}));
    // Asking for more than waits returns what there is.
    EXPECT_EQ(queue.take(10).size(), 3u);
    queue.push(five);
    // The count goes on from the first two: the queue was emptied, but five events again exceed a
    // capacity of 3 by two.
    EXPECT_EQ(queue.losses().queueFull, 4u);
}

TEST_F(ZavexDeviceTest, WhenTheLastClientGoesNothingIsWatchedAndNothingWaits)
{
    const auto list = processList({100});
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, list, {}), ERROR_SUCCESS);
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    const CapturedEvent waiting[] = {{7, 100, 1}, {9, 100, 2}};
    queue.push(waiting);

    // Has to undo all that the client set up: the engine gets an empty list, the waiting events
    // go, and the staged list is forgotten, which the later apply without a set shows.
    device.onAllHandlesClosed();
    ASSERT_FALSE(engine.applied.empty());
    EXPECT_TRUE(engine.applied.back().empty()) << "the engine watches nothing";
    EXPECT_EQ(queue.size(), 0u) << "nobody sees the gone client's events";
    // A list staged by the gone client is not applied by the next one.
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    EXPECT_TRUE(engine.applied.back().empty());
}

} // namespace

namespace {

// Exec notices wait beside the events and go with them: taken once, kept
// only for watched processes, the newest when too many pile up, and a
// larger queue asked for by a recorder is the live view's again for the
// next client.
TEST_F(ZavexDeviceTest, ExecNoticesAreTakenOnceAndOnlyForWatchedProcesses)
{
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, processList({7, 8}), {}), ERROR_SUCCESS);
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    const std::vector<ExecNotice> notices{{7, 100, "ls"}, {8, 200, "cat"}};
    // Both processes are watched at this point, so both notices are queued. The narrower list
    // applied next must remove the one of process 7 while it waits.
    queue.pushExecNotices(notices);
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_PROCESS_LIST, processList({8}), {}), ERROR_SUCCESS);
    ASSERT_EQ(call(IOCTL_ZAVEX_APPLY_PROCESS_LIST, {}, {}), ERROR_SUCCESS);
    std::vector<BYTE> reply(2 + 32 * 4);
    ASSERT_EQ(call(IOCTL_ZAVEX_READ_EXEC_NOTICES, {}, reply), ERROR_SUCCESS);
    EXPECT_EQ(DecodeExecNotices(std::span(reply).first(bytes)), (std::vector<ExecNoticeRecord>{{8, 200, "cat"}}));
    ASSERT_EQ(call(IOCTL_ZAVEX_READ_EXEC_NOTICES, {}, reply), ERROR_SUCCESS);
    EXPECT_EQ(bytes, 2u) << "taken once";

    // Five notices too many, numbered by their time. The queue was emptied above, so 0 to 4 are
    // dropped and 5 is then the oldest.
    std::vector<ExecNotice> many(EventQueue::kExecNoticeCapacity + 5, ExecNotice{8, 0, "x"});
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i].fileTime = i;
    queue.pushExecNotices(many);
    const std::vector<ExecNotice> kept = queue.takeExecNotices(many.size());
    ASSERT_EQ(kept.size(), EventQueue::kExecNoticeCapacity);
    EXPECT_EQ(kept.front().fileTime, 5u) << "the oldest gave way";

    const std::array<BYTE, 4> large{0, 0, 0x10, 0}; // 1 Mi events
    ASSERT_EQ(call(IOCTL_ZAVEX_SET_QUEUE_CAPACITY, large, {}), ERROR_SUCCESS);
    // The bytes are read with the lowest first: 0x10 in the third place is 0x100000, or 1048576.
    EXPECT_EQ(queue.capacity(), 1u << 20);
    // The capacity belongs to the client that asked for it and falls back to the default when that
    // client goes.
    device.onAllHandlesClosed();
    EXPECT_EQ(queue.capacity(), EventQueue::kDefaultCapacity);
}

} // namespace
