#include "framework/ui/parcela_form_base.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int CasasValorParcela = 2;

} // namespace

TfrmParcelaBase::TfrmParcelaBase(QWidget *AOwner, const TTextosParcelaForm &ATextos)
    : TfrmFormBaseAuxiliar(AOwner)
    , FTextos(ATextos)
{}

void TfrmParcelaBase::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(571, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(88 + 12);
    lblVencimento = Nomeado(new QLabel(FTextos.RotuloVencimento, conteudo), "lblVencimento");
    lblVencimento->setGeometry(24, 12, 245, 20);
    dtpVencimento = Nomeado(new TCampoData(conteudo), "dtpVencimento");
    dtpVencimento->setGeometry(24, 36, 245, 36);
    lblValor = Nomeado(new QLabel(FTextos.RotuloValor, conteudo), "lblValor");
    lblValor->setGeometry(301, 12, 246, 20);
    edtValor = Nomeado(new TCampoTexto(conteudo), "edtValor");
    edtValor->setGeometry(301, 36, 246, 36);
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmParcelaBase::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(FTextos.Subtitulo);
    CriarReguaConteudo();
}

void TfrmParcelaBase::MostrarVencimentoEValor(const QDate &AVencimento, const TNumeroDecimal &AValor)
{
    dtpVencimento->setDate(AVencimento.isValid() ? AVencimento : QDate::currentDate());
    edtValor->setText(TextoExibicao(AValor, CasasValorParcela, FormatSettings()));
}

QDate TfrmParcelaBase::VencimentoDigitado() const
{
    return dtpVencimento->date();
}

std::optional<TNumeroDecimal> TfrmParcelaBase::ValorDigitado() const
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasValorParcela;
    opcoes.ZerosFinaisContam = false;
    opcoes.PermiteNegativo = false;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(Trim(edtValor->text()), FormatSettings(), opcoes, valor) || !valor ||
        *valor <= TNumeroDecimal::Zero())
        return std::nullopt;
    return valor;
}

void TfrmParcelaBase::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->Regra(edtValor, u"Informe um valor maior que zero."_s,
                       [this] { return ValorDigitado().has_value(); });
}
