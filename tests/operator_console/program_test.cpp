// The built program: what it refuses to start with, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "cabinet_files.h"
#include "support/run_program.h"

namespace {

TEST(Program, RefusesToBeReachableFromOtherMachinesWithoutAToken) {
    TestCabinet cabinet;
    for (const char* address : {"0.0.0.0:0", "[::]:0", "10.1.2.3:8080"}) {
        const ProgramResult result = RunProgram(
            "operator-console", {"serve", "--listen", address, "--content", cabinet.content()});
        EXPECT_EQ(result.exitStatus, 2) << address;
        EXPECT_NE(result.output.find("without --token-file"), std::string::npos) << result.output;
    }
    const std::string tokenFile = cabinet.root() + "/token";
    std::ofstream(tokenFile) << "short\n";
    const ProgramResult weak =
        RunProgram("operator-console", {"serve", "--listen", "0.0.0.0:0", "--token-file", tokenFile,
                                        "--content", cabinet.content()});
    EXPECT_EQ(weak.exitStatus, 2);
    EXPECT_NE(weak.output.find("at least 16"), std::string::npos) << weak.output;
    const ProgramResult noContent = RunProgram(
        "operator-console", {"serve", "--listen", "127.0.0.1:0", "--content", "/no/such/dir"});
    EXPECT_EQ(noContent.exitStatus, 2);
    const ProgramResult bogus = RunProgram("operator-console", {"serve", "--bogus"});
    EXPECT_EQ(bogus.exitStatus, 2);
    EXPECT_EQ(bogus.standardError,
              "operator-console: unknown option --bogus (operator-console --help shows the "
              "usage)\n");
    const ProgramResult help = RunProgram("operator-console", {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.standardOutput.rfind("usage: operator-console", 0), 0u);
    EXPECT_EQ(RunProgram("operator-console", {"--version"}).standardOutput,
              "operator-console " VANTOR_VERSION_TEXT "\n");
}

TEST(Program, SaysWhereItListensAndStopsCleanlyOnSigterm) {
    TestCabinet cabinet;
    cabinet.WriteRecord(PlayedRecord(2, 0, 50, 0));
    const std::string tokenFile = cabinet.root() + "/token";
    std::ofstream(tokenFile) << "a-token-long-enough-1234\n";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string program = ProgramPath("operator-console");
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(program.c_str(), program.c_str(), "serve", "--listen", "0.0.0.0:0", "--content",
              cabinet.content().c_str(), "--db", cabinet.ledgerPath().c_str(), "--token-file",
              tokenFile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    ASSERT_TRUE(line.starts_with("listening on 0.0.0.0:")) << line;
    const int port = std::stoi(line.substr(line.rfind(':') + 1));
    EXPECT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const auto refused = client.Get("/metrics");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    const auto metrics =
        client.Get("/metrics", {{"Authorization", "Bearer a-token-long-enough-1234"}});
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("vantor_money_paid_pence_total 50"), std::string::npos);

    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
