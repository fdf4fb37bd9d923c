#include "sales/venda_parcela_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"

#include <QLabel>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int CasasValorParcela = 2;

// The value typed: in the user's format, with at most two decimals (a trailing zero is no lost cent).
std::optional<TNumeroDecimal> LerValor(const QString &ATexto)
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasValorParcela;
    opcoes.ZerosFinaisContam = false;
    opcoes.PermiteNegativo = false;
    std::optional<TNumeroDecimal> valor;
    if (!TentarLerNumeroDigitado(Trim(ATexto), FormatSettings(), opcoes, valor))
        return std::nullopt;
    return valor;
}

} // namespace

TVendaParcelaForm::TVendaParcelaForm(QWidget *AOwner)
    : TfrmFormBaseAuxiliar(AOwner)
{
    setWindowTitle(u"Parcela"_s);
}

bool TVendaParcelaForm::Executar(QWidget *AOwner, TVendaParcela &AParcela, bool APodeAlterarValor)
{
    std::unique_ptr<TVendaParcelaForm> dialogo(CriarFormulario<TVendaParcelaForm>(AOwner));
    dialogo->MostrarParcela(AParcela, APodeAlterarValor);
    if (ExecutarModal(dialogo.get()) != QDialog::Accepted)
        return false;
    dialogo->GravarParcela(AParcela);
    return true;
}

void TVendaParcelaForm::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    setFixedSize(571, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(88 + 12);
    lblVencimento = Nomeado(new QLabel(u"Vencimento"_s, conteudo), "lblVencimento");
    lblVencimento->setGeometry(24, 12, 245, 20);
    dtpVencimento = Nomeado(new TCampoData(conteudo), "dtpVencimento");
    dtpVencimento->setGeometry(24, 36, 245, 36);
    lblValor = Nomeado(new QLabel(u"Valor da parcela (R$)"_s, conteudo), "lblValor");
    lblValor->setGeometry(301, 12, 246, 20);
    edtValor = Nomeado(new TCampoTexto(conteudo), "edtValor");
    edtValor->setGeometry(301, 36, 246, 36);
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TVendaParcelaForm::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(u"Confira o vencimento e o valor desta parcela."_s);
    CriarReguaConteudo();
}

void TVendaParcelaForm::MostrarParcela(const TVendaParcela &AParcela, bool APodeAlterarValor)
{
    FPodeAlterarValor = APodeAlterarValor;
    edtValor->setReadOnly(!FPodeAlterarValor);
    edtValor->setFocusPolicy(FPodeAlterarValor ? Qt::StrongFocus : Qt::NoFocus);
    setWindowTitle(Formatar(u"Parcela %d"_s, AParcela.Numero));
    dtpVencimento->setDate(AParcela.Vencimento.isValid() ? AParcela.Vencimento : QDate::currentDate());
    edtValor->setText(TextoExibicao(AParcela.Valor.Arredondar(CasasValorParcela, maMeioParaLongeDeZero),
                                    CasasValorParcela, FormatSettings()));
}

void TVendaParcelaForm::GravarParcela(TVendaParcela &AParcela) const
{
    AParcela.Vencimento = dtpVencimento->date();
    if (const std::optional<TNumeroDecimal> valor = LerValor(edtValor->text()))
        AParcela.Valor = *valor;
}

void TVendaParcelaForm::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    Validacao()->Regra(edtValor, u"Informe um valor maior que zero."_s, [this] {
        const std::optional<TNumeroDecimal> valor = LerValor(edtValor->text());
        return valor && *valor > TNumeroDecimal::Zero();
    });
}
