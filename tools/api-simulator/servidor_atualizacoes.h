#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>

struct TOpcoesServidorAtualizacoes
{
    // Version and build of the client the release is offered to; the release is one step newer (the
    // version's last number and the build each plus one).
    std::string VersaoCliente;
    int BuildCliente = 0;
    // Where the origin and the certificate authority are written for the client's demonstration build
    // (tools/support/pasta_atualizacoes_simulador.h); created when missing. Nothing is written when empty.
    std::string Pasta;
    // One line per answered request ("GET /manifestos/... 200"), from the serving threads; none when empty.
    std::function<void(const std::string &ALinha)> Registro;
    // A release package to offer instead of the small image (the demonstration's real updater installs it):
    // its version block must be the offered release's. The small image when empty. It is opened when the
    // server is made (a file that cannot be read fails at once) and served from the disk; its SHA-256 is
    // read after the server listens (see Iniciar).
    std::string Pacote = {};
};

// The small installer image the server offers for a release ("0.2.1", 4): a PE image of "Quelvora ERP" with
// that version block, for this build's machine, which the client's package checks accept.
QByteArray ImagemInstaladorSimulador(const std::string &AVersao, int ABuild);

// The download server of the client's update dialog: HTTPS on 127.0.0.1 with a certificate authority made
// when it starts (its key never leaves the process). It answers the manifest address the client builds for
// its product, every channel and this build's architecture, and the installer that manifest names: a small
// installer image of "Quelvora ERP" whose version block, size and SHA-256 match the manifest, so the client's
// package checks (unsigned modality) accept it, or the release package it was given. Anything else is 404.
class TServidorAtualizacoesSimulador final
{
public:
    explicit TServidorAtualizacoesSimulador(TOpcoesServidorAtualizacoes AOpcoes);
    ~TServidorAtualizacoesSimulador();

    TServidorAtualizacoesSimulador(const TServidorAtualizacoesSimulador &) = delete;
    TServidorAtualizacoesSimulador &operator=(const TServidorAtualizacoesSimulador &) = delete;

    // Listens on any free port of 127.0.0.1, writes the folder and answers the port; std::runtime_error
    // when it cannot. Once per server. The package's SHA-256 is read afterwards, on a thread of its own (a
    // few seconds for a sanitized build's package): until then a manifest request waits for it (20 s at
    // most, then 503); the log says "Pacote da atualização pronto: …" when it is known.
    int Iniciar();
    void Parar();

    std::string Origem() const; // "https://127.0.0.1:PORT"
    std::string VersaoOferecida() const;
    int BuildOferecido() const;
    std::string CaminhoInstalador() const; // the installer's path on this server

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
