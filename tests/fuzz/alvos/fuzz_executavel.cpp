#include "platform/assinatura_digital.h"
#include "platform/executavel_versao.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"

#include <QStringList>

// The executable readers over hostile images: the version block, the header and the two signature readers
// stay inside the bytes they are given and answer one of their documented outcomes; a version block built
// from the input's own texts reads those texts back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    switch (entrada.Escolha % 4) {
    case 0: {
        QByteArray bloco;
        const TLeituraBlocoVersao leitura = LerBlocoVersaoDeImagem(entrada.Carga, bloco);
        EXIGIR_PROPRIEDADE(leitura == TLeituraBlocoVersao::Lido || bloco.isEmpty());
        QByteArray traducao;
        ConsultarValorBinarioVersao(bloco, QStringLiteral("\\VarFileInfo\\Translation"), traducao);
        QString texto;
        ConsultarTextoVersao(bloco, QStringLiteral("\\StringFileInfo\\041604B0\\ProductName"), texto);
        quint16 maquina = 0;
        const TCabecalhoExecutavel cabecalho = LerCabecalhoDeImagem(entrada.Carga, maquina);
        EXIGIR_PROPRIEDADE(entrada.Carga.size() >= 64 || cabecalho == TCabecalhoExecutavel::CurtoDemais);
        break;
    }
    case 1: {
        // The payload read as a version block itself.
        QString texto;
        ConsultarTextoVersao(entrada.Carga, QStringLiteral("\\StringFileInfo\\041604B0\\FileVersion"), texto);
        QByteArray traducao;
        ConsultarValorBinarioVersao(entrada.Carga, QStringLiteral("\\VarFileInfo\\Translation"), traducao);
        break;
    }
    case 2: {
        const TAssinaturaAuthenticode assinatura = VerificarAuthenticodeDeImagem(entrada.Carga);
        // Nothing is trusted without the trust folder's roots, so nothing hostile is ever accepted.
        EXIGIR_PROPRIEDADE(assinatura.Resultado != 0);
        const TMensagemAssinada mensagem = VerificarMensagemAssinada(entrada.Carga, 65536);
        EXIGIR_PROPRIEDADE(mensagem.Conteudo.size() <= 65536);
        break;
    }
    default: {
        // Texts without NULs (a version string ends at its first one) round-trip through a block.
        QStringList partes = QString::fromUtf8(entrada.Carga).remove(QChar(u'\0')).split(QLatin1Char('\n'));
        while (partes.size() < 2)
            partes.append(QStringLiteral("x"));
        const QString nome =
            partes.at(0).left(40).isEmpty() ? QStringLiteral("ProductName") : partes.at(0).left(40);
        if (nome.contains(QLatin1Char('\\')))
            break;
        TDadosBlocoVersao dados;
        dados.Textos = {{nome, partes.at(1).left(200)}};
        const QByteArray bloco = MontarBlocoVersao(dados);
        QString lido;
        EXIGIR_PROPRIEDADE(
            ConsultarTextoVersao(bloco, QStringLiteral("\\StringFileInfo\\041604B0\\") + nome, lido));
        EXIGIR_PROPRIEDADE(lido == partes.at(1).left(200));
        break;
    }
    }
    return 0;
}
