#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A valid update manifest as JSON text, member by member, so a test changes, removes, repeats or adds one
// member and keeps the rest valid.
class TManifestoTeste final
{
public:
    TManifestoTeste()
        : FMembros({{"formato", "1"},
                    {"produto", "\"quelvora-erp-desktop\""},
                    {"canal", "\"estavel\""},
                    {"sistema", "\"windows\""},
                    {"arquitetura", "\"win32\""},
                    {"versao", "\"0.3.0\""},
                    {"build", "4"},
                    {"sequencia", "10"},
                    {"publicado_em", "\"2026-01-10T12:00:00Z\""},
                    {"vence_em", "\"2026-02-10T12:00:00Z\""},
                    {"pacote", "{\"url\":\"https://downloads.quelvora.com.br/erp/setup-0.3.0.4.exe\","
                               "\"tamanho_bytes\":1024,\"sha256\":\"" +
                                   QByteArray(64, 'a') + "\"}"},
                    {"contratos_api", "[\"v1\"]"},
                    {"atualizador_minimo", "{\"versao\":\"0.2.0\",\"build\":1}"},
                    {"obrigatoria", "false"},
                    {"motivo", "\"\""},
                    {"notas", "\"Correções no cadastro de produtos.\""},
                    {"situacao", "\"ativo\""}})
    {}

    // The member's value replaced by raw JSON text (appended when the member is not there).
    TManifestoTeste &Com(const QByteArray &ANome, const QByteArray &AValor)
    {
        for (auto &[nome, valor] : FMembros) {
            if (nome == ANome) {
                valor = AValor;
                return *this;
            }
        }
        return Mais(ANome, AValor);
    }
    TManifestoTeste &Sem(const QByteArray &ANome)
    {
        FMembros.removeIf([&ANome](const auto &AMembro) { return AMembro.first == ANome; });
        return *this;
    }
    // One more member at the end, even when the name is already there.
    TManifestoTeste &Mais(const QByteArray &ANome, const QByteArray &AValor)
    {
        FMembros.append({ANome, AValor});
        return *this;
    }

    QByteArray Json() const
    {
        QByteArray texto = "{";
        for (const auto &[nome, valor] : FMembros)
            texto += (texto.size() > 1 ? "," : "") + ('"' + nome + "\":") + valor;
        return texto + '}';
    }

private:
    QList<std::pair<QByteArray, QByteArray>> FMembros;
};
