// The far side of the network game's two-process tests: a small game that
// hosts a session on loopback and follows commands read from its standard
// input, one a line, reporting what it sees on its standard output. Every
// run ends by its time limit.
//
//   quarrow_net_peer host <broadcast port> <password> <seconds>
//
// Commands: "add" (a networked ball in layer 0), "move <x> <y>", "remove",
// "quit". Reports: "hosted", "player <id> <name>", "left <id>",
// "text <text>", "ping <id>", "added <object id>".

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "NetTestSupport.h"
#include "PAL_ScriptedSystemInput.h"
#include "PAL_Window.h"

namespace {

void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool OnMessage(Quarrow::NetMessage* message) {
    switch (message->GetKind()) {
        case Quarrow::kNetHosted:
            Report("hosted");
            break;
        case Quarrow::kNetPlayerJoined: {
            Quarrow::QwPlayer* player = static_cast<Quarrow::NetPlayerMessage*>(message)->GetPlayer();
            Report("player " + std::to_string(player->GetID()) + " " + player->GetName());
            break;
        }
        case Quarrow::kNetPlayerLeft:
            Report("left " + std::to_string(static_cast<Quarrow::NetPlayerMessage*>(message)->GetPlayer()->GetID()));
            break;
        case Quarrow::kNetText:
            Report("text " + static_cast<Quarrow::NetTextMessage*>(message)->GetText());
            break;
        default:
            break;
    }
    return true;
}

// The next complete line of standard input, if one has come.
bool ReadCommand(std::string& pending, std::string& line) {
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0)
        pending.append(buffer, static_cast<size_t>(count));
    const size_t end = pending.find('\n');
    if (end == std::string::npos)
        return false;
    line = pending.substr(0, end);
    pending.erase(0, end + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "host") {
        std::fprintf(stderr, "usage: quarrow_net_peer host <broadcast port> <password> <seconds>\n");
        return 2;
    }
    const uint16_t port = static_cast<uint16_t>(std::atoi(argv[2]));
    const std::string password = argv[3];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);

    NetTest::UseLoopback();
    PAL::ScriptedSystemInput input;
    PAL::SetSystemInput(&input);
    Core::SmartPointer<Quarrow::Game> game =
        new ("NetPeer", __LINE__) Quarrow::Game(new ("NetPeer", __LINE__) NetTest::NetLevels(), NetTest::SmallWindow(), 1);
    game->GetWindow()->SetVisible(false);
    Quarrow::QwNet* net = game->GetNetworkEngine();
    net->SetNetworkID("velmora-test");
    if (!net->NetworkStart(true, &OnMessage, "peer-session", password, 5, 3, 60, port, 0) ||
        !net->HostNetworkGame("peerhost", 4, 1, 0.05f)) {
        Report("failed");
        return 1;
    }
    game->Update();

    Core::SmartPointer<NetTest::NetProbe> ball;
    std::string pending;
    bool pingReported = false;
    while (std::chrono::steady_clock::now() < deadline) {
        game->Update();
        for (const auto& player : net->GetAllPlayers()->GetPlayers()) {
            if (!pingReported && !player->IsLocal() && player->GetPingTime() > 0.0) {
                pingReported = true;
                Report("ping " + std::to_string(player->GetID()));
            }
        }
        std::string command;
        if (!ReadCommand(pending, command)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        Quarrow::Layer* layer = game->GetCurrentLevel()->GetLayer(0);
        if (command == "add") {
            ball = new ("NetPeer", __LINE__) NetTest::NetProbe();
            ball->SetNetworkBaseName("ball");
            ball->SetPositionXY(10.0f, 20.0f);
            layer->AddGameObject(ball, true, nullptr);
            Report("added " + std::to_string(ball->IsNetworked() ? ball->GetNetworkIdentity()->GetObjectID() : 0));
        } else if (command.rfind("move ", 0) == 0 && ball) {
            float x = 0.0f;
            float y = 0.0f;
            std::sscanf(command.c_str() + 5, "%f %f", &x, &y);
            ball->SetPositionXY(x, y);
        } else if (command == "remove" && ball) {
            layer->RemoveGameObject(ball);
            ball = nullptr;
        } else if (command == "quit") {
            break;
        }
    }
    game->Shutdown();
    game = nullptr;
    PAL::SetSystemInput(nullptr);
    return 0;
}
